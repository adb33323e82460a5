corvane_fuzz(txtload_paths LIBS engine)
