# The reader of the alignment settings (align.ini) and its tag tables.
corvane_fuzz(align_ini LIBS align_data)
