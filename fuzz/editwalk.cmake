corvane_fuzz(editwalk LIBS engine)
target_include_directories(fuzz_editwalk PRIVATE ${CMAKE_SOURCE_DIR}/tests)
