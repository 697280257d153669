# SPDX-License-Identifier: AGPL-3.0-or-later
# Fails when code built for Windows hands a narrow path to the C or C++
# library: mingw's runtime reads such a path in the ANSI code page, which
# cannot spell every folder name ("C:\José", "C:\Отчёты 2026"). Paths are
# UTF-8 texts that reach Windows through WideFromUtf8 (platform/wide_text.h),
# or the UTF-8 form std::u8string, never a std::string or const char*.
# Usage: cmake -DROOT=<source folder> -P check_wide_paths.cmake
include(${CMAKE_CURRENT_LIST_DIR}/layout_check.cmake)

# What turns a UTF-8 path into a std::filesystem::path correctly, and what
# a std::filesystem call may take beyond those: the project's helpers that
# return one, and a path a directory entry gives.
set(utf8_conversions "^(WideFromUtf8|std::u8string)$")
set(wide_paths "^(WideFromUtf8|std::u8string|FileSystemPath|.*\\.path)$")
set(identifier "[A-Za-z_][A-Za-z0-9_:.]*")

# The shared core and dialog logic, and the Windows side of every part.
sources_under(sources app convert settings text ui platform installer monitor)
list(FILTER sources EXCLUDE REGEX "^(ui/qt|platform/posix|installer/cups)/")

foreach(file ${sources})
  file(READ ${ROOT}/${file} text)
  # Comments may name what they warn against; a call may span lines.
  string(REGEX REPLACE "//[^\n]*" "" text "${text}")
  string(REGEX REPLACE "[ \t\r\n]+" " " text "${text}")

  string(REGEX MATCHALL "(^|[^A-Za-z0-9_])fopen ?\\(" opens "${text}")
  if(opens)
    refuse(${file} "fopen" "takes the path in the ANSI code page")
  endif()
  string(REGEX MATCHALL "std::[io]?fstream" streams "${text}")
  if(streams)
    list(REMOVE_DUPLICATES streams)
    refuse(${file} "${streams}" "opened by a narrow path; read and write through platform/file_system.h")
  endif()
  if(text MATCHES "namespace [A-Za-z_]+ ?= ?std::filesystem|using namespace std::filesystem")
    refuse(${file} "std::filesystem under another name" "hides its calls from this check")
  endif()

  # Names declared as paths: parameters, variables, functions returning one.
  set(declared "")
  string(REGEX MATCHALL "std::filesystem::path[ &]+[A-Za-z_][A-Za-z0-9_]* ?[=({]? ?(${identifier})?"
         declarations "${text}")
  foreach(declaration ${declarations})
    string(REGEX REPLACE "^std::filesystem::path[ &]+([A-Za-z_][A-Za-z0-9_]*).*" "\\1" name
           "${declaration}")
    list(APPEND declared ${name})
    if(declaration MATCHES "[=({] ?(${identifier})$")
      set(source ${CMAKE_MATCH_1})
      # A function's parameter list, not an initial value.
      if(NOT declaration MATCHES "\\( ?const$" AND NOT source MATCHES "${wide_paths}")
        refuse(${file} "std::filesystem::path ${name} from ${source}" "a narrow text made a path")
      endif()
    endif()
  endforeach()

  # One piece per std::filesystem name, so that a call nested in another's
  # argument is looked at too; a call whose argument is itself such a call
  # leaves the check to that one.
  string(REGEX REPLACE "[][;]" " " pieces "${text}")
  string(REPLACE "std::filesystem::" ";std::filesystem::" pieces "${pieces}")
  foreach(piece ${pieces})
    if(NOT piece MATCHES "^std::filesystem::([a-z_]+) ?\\( ?(${identifier})?")
      continue()
    endif()
    set(function ${CMAKE_MATCH_1})
    set(argument "${CMAKE_MATCH_2}")
    if(argument STREQUAL "")
      continue()
    elseif(function STREQUAL "path")
      if(NOT argument MATCHES "${utf8_conversions}")
        refuse(${file} "std::filesystem::path(${argument}" "a narrow text made a path")
      endif()
    elseif(NOT argument MATCHES "${wide_paths}" AND NOT argument IN_LIST declared)
      refuse(${file} "std::filesystem::${function}(${argument}" "a narrow text taken as a path")
    endif()
  endforeach()
endforeach()

finish_check("Narrow paths in code built for Windows" "every path reaches Windows in UTF-16")
