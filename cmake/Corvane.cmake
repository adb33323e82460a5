# Helpers shared by the subsystem folders.
include(GoogleTest)
find_package(GTest REQUIRED)

# corvane_tests(<folder> LIBS <libs...>): every test_*.cpp in the folder becomes
# its own test program, so one broken test file never blocks the others.
function(corvane_tests dir)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${dir}/test_*.cpp)
  file(GLOB support CONFIGURE_DEPENDS ${dir}/support_*.cpp)
  get_filename_component(group ${dir} NAME)
  foreach(src ${tests})
    get_filename_component(name ${src} NAME_WE)
    set(target ${group}_${name})
    add_executable(${target} ${src} ${support})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} corvane_testsupport GTest::gtest GTest::gmock GTest::gtest_main)
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${group})
  endforeach()
endfunction()
