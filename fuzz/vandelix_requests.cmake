# The terminology program's reader of the editor's requests and their blocks.
corvane_fuzz(vandelix_requests LIBS vandelix_peer)
