# SPDX-License-Identifier: AGPL-3.0-or-later
# Checks a Windows DLL or program as a file, without running it: the named exports under
# undecorated names (with ONLY_THESE_EXPORTS, no others), each returning with
# `ret $N` where N is its argument bytes (STDCALL: the 32-bit stdcall
# convention), imports from Windows' own libraries only, so nothing but the
# library goes beside it, and (with WINDRES) version 2.0 and a manifest asking
# for asInvoker.
# Usage: cmake -DLIBRARY=... -DOBJDUMP=... -DEXPORTS=name:bytes,... [-DONLY_THESE_EXPORTS=ON]
#          [-DSTDCALL=ON] [-DWINDRES=...] -P check_library_image.cmake
function(fail message)
  message(FATAL_ERROR "${LIBRARY}: ${message}")
endfunction()

string(REPLACE "," ";" EXPORTS "${EXPORTS}")
execute_process(COMMAND ${OBJDUMP} -p ${LIBRARY} OUTPUT_VARIABLE headers RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  fail("objdump -p failed")
endif()

# Export name -> its index in the export address table -> its address.
string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table\n([^\n]+\n)+" table "${headers}")
string(REGEX MATCHALL "\\[ *[0-9]+\\] [^\n]+" named "${table}")
string(REGEX MATCH "Export Address Table -- [^\n]*\n([^\n]+\n)+" addresses "${headers}")
string(REGEX MATCH "ImageBase[ \t]+([0-9a-fA-F]+)" base "${headers}")
set(image_base ${CMAKE_MATCH_1})
set(names "")
foreach(entry ${named})
  string(REGEX MATCH "^\\[ *([0-9]+)\\] (.+)$" entry "${entry}")
  list(APPEND names ${CMAKE_MATCH_2})
  set(index_of_${CMAKE_MATCH_2} ${CMAKE_MATCH_1})
endforeach()

set(expected_names "")
foreach(export ${EXPORTS})
  string(REPLACE ":" ";" export "${export}")
  list(GET export 0 name)
  list(APPEND expected_names ${name})
  if(NOT DEFINED index_of_${name})
    fail("does not export ${name} under that undecorated name")
  endif()
endforeach()
if(ONLY_THESE_EXPORTS AND NOT names STREQUAL expected_names)
  fail("exports are '${names}', not ${expected_names}")
endif()

string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
list(TRANSFORM imports REPLACE "^DLL Name: " "")
list(TRANSFORM imports TOUPPER)
foreach(import ${imports})
  if(NOT import MATCHES "^(ADVAPI32|COMCTL32|COMDLG32|CRYPT32|GDI32|KERNEL32|MSVCRT|OLE32|SHELL32|SHLWAPI|USER32)\\.DLL$|^WINSPOOL\\.DRV$")
    fail("imports ${import}, which Windows does not provide")
  endif()
endforeach()

# 64-bit Windows has one calling convention; stdcall is the 32-bit one, where
# the function removes its own arguments: every `ret` of it carries their size.
if(STDCALL)
  foreach(export ${EXPORTS})
    string(REPLACE ":" ";" export "${export}")
    list(GET export 0 name)
    list(GET export 1 bytes)
    string(REGEX MATCH "\\[ *${index_of_${name}}\\] \\+base\\[ *[0-9]+\\] +([0-9a-fA-F]+)"
           address "${addresses}")
    math(EXPR start "0x${image_base} + 0x${CMAKE_MATCH_1}" OUTPUT_FORMAT HEXADECIMAL)
    math(EXPR stop "${start} + 4096" OUTPUT_FORMAT HEXADECIMAL)
    execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn --start-address=${start}
                            --stop-address=${stop} ${LIBRARY} OUTPUT_VARIABLE code)
    string(REGEX MATCH "\tret +[^\n]*" return "${code}")
    math(EXPR expected "${bytes}" OUTPUT_FORMAT HEXADECIMAL)
    if(bytes EQUAL 0)
      set(pattern "\tret *$")
    else()
      set(pattern "\tret +\\$${expected}$")
    endif()
    if(NOT return MATCHES "${pattern}")
      fail("${name} does not remove its ${bytes} bytes of arguments: '${return}'")
    endif()
  endforeach()
endif()

if(WINDRES)
  execute_process(COMMAND ${WINDRES} -i ${LIBRARY} -O rc OUTPUT_VARIABLE resources
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    fail("windres could not read the resources")
  endif()
  foreach(expected "FILEVERSION 2, 0, 0, 0" "PRODUCTVERSION 2, 0, 0, 0"
                   "VALUE \"FileVersion\", \"2.0\"" "VALUE \"ProductVersion\", \"2.0\"")
    string(FIND "${resources}" "${expected}" at)
    if(at EQUAL -1)
      fail("version resource lacks ${expected}")
    endif()
  endforeach()
  string(REGEX MATCH "requestedExecutionLevel level=\"+([a-zA-Z]+)" level "${resources}")
  if(NOT CMAKE_MATCH_1 STREQUAL "asInvoker")
    fail("manifest asks for '${CMAKE_MATCH_1}', not asInvoker")
  endif()
endif()
message(STATUS "${LIBRARY}: exports, calling convention, imports and resources as expected")
