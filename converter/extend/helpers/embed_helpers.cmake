# Turns the helper routines' TAVO sources into a C++ header, run at build
# time: cmake -DOUTPUT=<header> -DSOURCES=<file;file...> -P embed_helpers.cmake
# Each source is one subroutine: its comment lines (REM in column 1) first,
# then its label line, its code and RETURN. The header holds, per file, its
# name without the extension and its text without the comment and empty
# lines, as the converter writes it after a program. A line "REM+ARC code"
# or "REM+VIEW code" is code written only in a program that draws arcs or
# has a graphics VIEW or WINDOW: it is kept as "~A code" ("~V code"), and
# the converter drops or keeps it.
if(NOT OUTPUT OR NOT SOURCES)
  message(FATAL_ERROR "embed_helpers.cmake needs OUTPUT and SOURCES")
endif()

set(entries "")
foreach(source IN LISTS SOURCES)
  get_filename_component(name ${source} NAME_WE)
  file(READ ${source} text)
  if(text MATCHES "\r")
    message(FATAL_ERROR "${source}: line ends must be LF only")
  endif()
  string(REGEX REPLACE "\nREM\\+ARC " "\n~A" text "\n${text}")
  string(REGEX REPLACE "\nREM\\+VIEW " "\n~V" text "${text}")
  if(text MATCHES "\n~[AV]TAVO_[A-Z0-9_]*:\n")
    message(FATAL_ERROR "${source}: a line written only for a feature cannot be a label")
  endif()
  string(REGEX REPLACE "\nREM[^\n]*" "" text "${text}")
  string(REGEX REPLACE "\n\n+" "\n" text "${text}")
  string(REGEX REPLACE "^\n" "" text "${text}")
  if(NOT text MATCHES "^TAVO_[A-Z0-9_]+:\n" OR NOT text MATCHES "\nRETURN\n$")
    message(FATAL_ERROR "${source}: a helper routine is a label line TAVO_...:, its code and RETURN")
  endif()
  if(text MATCHES "\\)tavo\"")
    message(FATAL_ERROR "${source}: the text )tavo\" cannot be embedded")
  endif()
  string(APPEND entries "    {\"${name}\", R\"tavo(${text})tavo\"},\n")
endforeach()

set(header "// Generated at build time from converter/extend/helpers/*.tav by
// embed_helpers.cmake; edit the .tav files, not this one.
#pragma once

#include <string_view>

namespace pass1 {

struct HelperSource {
  std::string_view file;  // the source's name without .tav
  std::string_view code;  // its label line, its code and RETURN
};

inline constexpr HelperSource kHelperSources[] = {
${entries}};

}  // namespace pass1
")
file(WRITE ${OUTPUT} "${header}")
