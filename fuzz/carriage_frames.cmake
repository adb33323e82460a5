corvane_fuzz(carriage_frames LIBS carriage)
target_include_directories(fuzz_carriage_frames PRIVATE ${CMAKE_SOURCE_DIR}/tests)
