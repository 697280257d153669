# SPDX-License-Identifier: AGPL-3.0-or-later
# What every layout check shares: the source folder it is given (ROOT), the
# files of some top folders, and the refusals that make it fail.
cmake_minimum_required(VERSION 3.20)
if(NOT ROOT)
  message(FATAL_ERROR "ROOT must name the source folder to check")
endif()

set(errors "")
function(refuse file what reason)
  set(errors "${errors}\n  ${file}: ${what} (${reason})" PARENT_SCOPE)
endfunction()

# The headers and sources under each of the top folders, relative to ROOT.
function(sources_under variable)
  set(patterns "")
  foreach(folder ${ARGN})
    list(APPEND patterns ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  endforeach()
  file(GLOB_RECURSE found RELATIVE ${ROOT} ${patterns})
  set(${variable} ${found} PARENT_SCOPE)
endfunction()

# Fails with every refusal under `heading`; otherwise says how many of
# `sources` passed and what they kept to.
function(finish_check heading kept)
  if(errors)
    message(FATAL_ERROR "${heading}:${errors}")
  endif()
  list(LENGTH sources checked)
  message(STATUS "${checked} files checked, ${kept}")
endfunction()
