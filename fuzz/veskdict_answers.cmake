# The compare link's readers of the terminology program's answers.
corvane_fuzz(veskdict_answers LIBS veskcmp_link)
