corvane_fuzz(bitmap LIBS render)
