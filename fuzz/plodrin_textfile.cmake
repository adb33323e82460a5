corvane_fuzz(plodrin_textfile LIBS plodrin)
