# SPDX-License-Identifier: AGPL-3.0-or-later
# Checks Kestrum.dll as a file, without running it: exactly the three exports
# under undecorated names, each returning with `ret $0xc` (stdcall, three
# 32-bit arguments), version 2.0, a manifest asking for asInvoker, and imports
# from Windows' own libraries only, so nothing but the library goes beside it.
# Usage: cmake -DLIBRARY=... -DOBJDUMP=... -DWINDRES=... [-DSTDCALL=ON]
#          -P check_library_image.cmake
function(fail message)
  message(FATAL_ERROR "${LIBRARY}: ${message}")
endfunction()

execute_process(COMMAND ${OBJDUMP} -p ${LIBRARY} OUTPUT_VARIABLE headers RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  fail("objdump -p failed")
endif()
string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table\n([^\n]+\n)+" table "${headers}")
string(REGEX MATCHALL "\\[ *[0-9]+\\] [^\n]+" names "${table}")
list(TRANSFORM names REPLACE "^\\[ *[0-9]+\\] " "")
if(NOT names STREQUAL "InstallPrinter;IsInstalled;RemovePrinter")
  fail("exports are '${names}', not InstallPrinter;IsInstalled;RemovePrinter")
endif()

string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
list(TRANSFORM imports REPLACE "^DLL Name: " "")
list(TRANSFORM imports TOUPPER)
foreach(import ${imports})
  if(NOT import MATCHES "^(ADVAPI32|KERNEL32|MSVCRT|SHLWAPI|USER32)\\.DLL$|^WINSPOOL\\.DRV$")
    fail("imports ${import}, which Windows does not provide")
  endif()
endforeach()

# 64-bit Windows has one calling convention; stdcall is the 32-bit library's.
execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn ${LIBRARY} OUTPUT_VARIABLE code)
if(STDCALL)
  foreach(name InstallPrinter IsInstalled RemovePrinter)
    string(REGEX MATCH "<_${name}@12>:\n([^\n]+\n)+" body "${code}")
    string(REGEX MATCH "ret +[^\n]*" return "${body}")
    if(NOT return MATCHES "ret +\\$0xc$")
      fail("${name} does not remove its three arguments: '${return}'")
    endif()
  endforeach()
endif()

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
message(STATUS "${LIBRARY}: exports, calling convention, version, manifest and imports as expected")
