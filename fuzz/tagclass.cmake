corvane_fuzz(tagclass LIBS engine)
