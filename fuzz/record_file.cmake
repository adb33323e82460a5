# The reader of the record files (profile, project, paths).
corvane_fuzz(record_file LIBS dusmora)
