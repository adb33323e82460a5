# The rules file of the formatting-code check.
corvane_fuzz(tagtest_ini LIBS translation_base)
