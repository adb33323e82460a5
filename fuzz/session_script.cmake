# The reader of the program's session scripts.
corvane_fuzz(session_script LIBS corvane_session)
