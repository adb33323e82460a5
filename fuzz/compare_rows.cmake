corvane_fuzz(compare_rows LIBS veskcmp_base engine)
