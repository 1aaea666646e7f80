# Adds each named subfolder that has a CMakeLists.txt, so parts of the kit
# can be added one folder at a time.
function(tavo_add_present_subdirectories)
  foreach(dir IN LISTS ARGN)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# tavo_add_test_program(NAME PREFIX prefix SOURCES file... LIBRARIES lib...
#                       [DEFINITIONS definition...] [RUNS program...] [LABELS label...])
# A GoogleTest program of the suites: built from SOURCES, linked with
# LIBRARIES (name GTest::gtest_main there unless the program has its own
# main), compiled with DEFINITIONS. Each kit program of RUNS (tavoc,
# tavorun, tavolink) is built first and its path given as <PROGRAM>_PROGRAM
# (TAVOC_PROGRAM, ...). Its tests are registered with CTest as
# PREFIX<Suite>.<Test>, with LABELS when given.
function(tavo_add_test_program name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "PREFIX" "SOURCES;LIBRARIES;DEFINITIONS;RUNS;LABELS")
  if(arg_UNPARSED_ARGUMENTS OR NOT arg_SOURCES OR NOT DEFINED arg_PREFIX)
    message(FATAL_ERROR "tavo_add_test_program(${name}): needs PREFIX and SOURCES; not understood: ${arg_UNPARSED_ARGUMENTS}")
  endif()
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES})
  set(definitions ${arg_DEFINITIONS})
  foreach(program IN LISTS arg_RUNS)
    string(TOUPPER ${program} upper)
    list(APPEND definitions ${upper}_PROGRAM="$<TARGET_FILE:${program}>")
  endforeach()
  if(definitions)
    target_compile_definitions(${name} PRIVATE ${definitions})
  endif()
  if(arg_RUNS)
    add_dependencies(${name} ${arg_RUNS})
  endif()
  set(properties)
  if(arg_LABELS)
    set(properties PROPERTIES LABELS ${arg_LABELS})
  endif()
  gtest_discover_tests(${name} NO_PRETTY_VALUES TEST_PREFIX "${arg_PREFIX}" DISCOVERY_TIMEOUT 60 ${properties})
endfunction()
