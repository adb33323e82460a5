# The reader of the alignment statistics files (.STT).
corvane_fuzz(align_stt LIBS align_data)
