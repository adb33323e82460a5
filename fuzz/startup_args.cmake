# The reader of the program's command line.
corvane_fuzz(startup_args LIBS app_base)
