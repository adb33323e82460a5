# The find, fold and replace walks over a text read from outside, with
# patterns and replacements from outside.
corvane_fuzz(searchwalk LIBS windows_search)
