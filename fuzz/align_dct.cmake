# The reader of the alignment dictionary (align.dct).
corvane_fuzz(align_dct LIBS align_data)
