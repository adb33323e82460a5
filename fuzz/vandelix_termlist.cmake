# The terminology program's reader of tab-separated term lists.
corvane_fuzz(vandelix_termlist LIBS vandelix_peer)
