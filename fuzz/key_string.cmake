# The parser of key strings (macros from the file and the macro editor).
corvane_fuzz(key_string LIBS app_base)
