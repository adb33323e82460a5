corvane_fuzz(editwalk LIBS engine)
