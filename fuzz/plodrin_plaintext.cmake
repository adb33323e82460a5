corvane_fuzz(plodrin_plaintext LIBS plodrin)
