corvane_fuzz(carriage_frames LIBS carriage)
