# SPDX-License-Identifier: AGPL-3.0-or-later
# Fails when an include points the wrong way. The layers, from the top:
# views (ui/qt, ui/win32) -> dialog logic (ui) -> core (app, convert) ->
# platform interfaces (platform) -> platform implementations (platform/posix,
# platform/win32). Core and dialog logic include no toolkit or system
# platform header; one platform's or toolkit's files never include another's.
# Usage: cmake -DROOT=<source folder> -P check_include_direction.cmake
include(${CMAKE_CURRENT_LIST_DIR}/layout_check.cmake)

# Headers of a toolkit or of one operating system's services.
set(toolkit_or_system
    "^<(Q[A-Za-z]*|Qt[A-Za-z]+/.*)>$"
    "^<(windows|winspool|winsvc|shlobj|shellapi|shlwapi|commdlg|commctrl|mapi|wincrypt|dpapi)\\.h>$"
    "^<(unistd|fcntl|dlfcn|pwd|grp|spawn|signal|poll|termios)\\.h>$"
    "^<(sys|cups|ghostscript|sodium)/.*>$"
    "^<sodium\\.h>$")

sources_under(sources app convert ui platform)

foreach(file ${sources})
  if(file MATCHES "^(app|convert)/")
    set(layer core)
  elseif(file MATCHES "^ui/(qt|win32)/")
    string(REGEX REPLACE "^ui/([a-z0-9]+)/.*" "\\1" toolkit "${file}")
    set(layer view)
  elseif(file MATCHES "^ui/")
    set(layer logic)
  elseif(file MATCHES "^platform/(posix|win32)/")
    string(REGEX REPLACE "^platform/([a-z0-9]+)/.*" "\\1" system "${file}")
    set(layer implementation)
  else()
    set(layer interface)
  endif()

  file(STRINGS ${ROOT}/${file} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*([<\"][^>\"]*[>\"]).*" "\\1" include "${line}")
    string(REGEX REPLACE "^[<\"](.*)[>\"]$" "\\1" path "${include}")

    if(layer STREQUAL core OR layer STREQUAL logic)
      foreach(pattern ${toolkit_or_system})
        if(include MATCHES "${pattern}")
          refuse(${file} ${include} "a toolkit or system header in the core or dialog logic")
        endif()
      endforeach()
      if(path MATCHES "^platform/(posix|win32)/")
        refuse(${file} ${include} "a platform implementation above the platform interfaces")
      endif()
    endif()
    if(layer STREQUAL core AND path MATCHES "^ui/")
      refuse(${file} ${include} "the core includes the dialogs")
    endif()
    if(layer STREQUAL logic AND path MATCHES "^ui/(qt|win32)/")
      refuse(${file} ${include} "dialog logic includes a view")
    endif()
    if(layer STREQUAL view AND path MATCHES "^ui/(qt|win32)/" AND NOT path MATCHES "^ui/${toolkit}/")
      refuse(${file} ${include} "one toolkit's view includes another's")
    endif()
    if(layer STREQUAL view AND path MATCHES "^platform/(posix|win32)/")
      refuse(${file} ${include} "a view reaches past the platform interfaces")
    endif()
    if((layer STREQUAL interface OR layer STREQUAL implementation) AND path MATCHES "^(app|convert|ui)/")
      refuse(${file} ${include} "the platform includes the core or the dialogs")
    endif()
    if(layer STREQUAL interface AND path MATCHES "^platform/(posix|win32)/")
      refuse(${file} ${include} "a platform interface includes an implementation")
    endif()
    if(layer STREQUAL implementation AND path MATCHES "^platform/(posix|win32)/"
       AND NOT path MATCHES "^platform/${system}/")
      refuse(${file} ${include} "one platform's files include another's")
    endif()
  endforeach()
endforeach()

finish_check("Includes that point the wrong way" "every include points one way")
