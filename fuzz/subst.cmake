corvane_fuzz(subst LIBS kelbrin)
