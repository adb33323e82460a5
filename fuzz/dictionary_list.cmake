# The dictionary window's list from the terminology program's answers.
corvane_fuzz(dictionary_list LIBS translation_base)
