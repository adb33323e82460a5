corvane_fuzz(resources LIBS win)
