# The reader of the macro file (macros and autotext of a profile).
corvane_fuzz(macro_file LIBS app_base)
