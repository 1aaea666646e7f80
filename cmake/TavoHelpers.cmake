# Adds each named subfolder that has a CMakeLists.txt, so parts of the kit
# can be added one folder at a time.
function(tavo_add_present_subdirectories)
  foreach(dir IN LISTS ARGN)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
