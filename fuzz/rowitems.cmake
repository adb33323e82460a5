corvane_fuzz(rowitems LIBS vesk veskcmp_base engine)
