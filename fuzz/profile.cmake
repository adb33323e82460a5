corvane_fuzz(profile LIBS win)
