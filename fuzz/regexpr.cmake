corvane_fuzz(regexpr LIBS kelbrin)
