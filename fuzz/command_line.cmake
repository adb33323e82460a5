corvane_fuzz(command_line LIBS win)
