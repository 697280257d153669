# SPDX-License-Identifier: AGPL-3.0-or-later
# Fails when an include points the wrong way. The layers, from the top:
# programs (printer, installer, monitor, cli) -> views (ui/qt, ui/win32) ->
# dialog logic (ui) -> the run (app, convert) -> its parts (convert/split ->
# convert/ghostscript -> convert/pdf; convert/job) -> settings -> text
# helpers; beside them the platform interfaces (platform) -> the platform
# implementations (platform/posix, platform/win32). Core and dialog logic
# include no toolkit or system platform header; one platform's or toolkit's
# files never include another's.
# Usage: cmake -DROOT=<source folder> -P check_include_direction.cmake
include(${CMAKE_CURRENT_LIST_DIR}/layout_check.cmake)

# Headers of a toolkit or of one operating system's services.
set(toolkit_or_system
    "^<(Q[A-Za-z]*|Qt[A-Za-z]+/.*)>$|^<(windows|winspool|winsvc|shlobj|shellapi|shlwapi|commdlg|commctrl|mapi|wincrypt|dpapi)\\.h>$|^<(unistd|fcntl|dlfcn|pwd|grp|spawn|signal|poll|termios)\\.h>$|^<(sys|cups|ghostscript|sodium)/.*>$|^<sodium\\.h>$")

# Files with no platform or toolkit of their own: the core, the dialog
# logic and the shared parts of the installer and the port monitor.
set(core "^(app|convert|settings|text)/")
set(portable "${core}|^ui/[^/]+$|^(installer|monitor)/[^/]+$")
set(project_folders "app|cli|convert|installer|monitor|platform|printer|settings|text|ui")

# The rules, one a row: which files (by path), which includes they may not
# have (as written, "..." or <...>), what an include that matches
# nevertheless may be ("@own@" is the file's own folder two levels deep),
# and why.
set(rows 0)
macro(rule files includes allowed reason)
  set(files_${rows} "${files}")
  set(includes_${rows} "${includes}")
  set(allowed_${rows} "${allowed}")
  set(reason_${rows} "${reason}")
  math(EXPR rows "${rows} + 1")
endmacro()
set(nothing "^$")
rule("${portable}" "${toolkit_or_system}" "${nothing}"
     "a toolkit or system header in code both platforms share")
rule("${portable}" "^\"platform/(posix|win32)/" "${nothing}"
     "a platform implementation above the platform interfaces")
rule("${core}" "^\"ui/" "${nothing}" "the core includes the dialogs")
rule("^ui/[^/]+$" "^\"ui/(qt|win32)/" "${nothing}" "dialog logic includes a view")
rule("^ui/(qt|win32)/" "^\"ui/(qt|win32)/" "^\"@own@/" "one toolkit's view includes another's")
rule("^ui/(qt|win32)/" "^\"platform/(posix|win32)/" "${nothing}"
     "a view reaches past the platform interfaces")
rule("^platform/" "^\"(app|convert|settings|ui)/" "${nothing}"
     "the platform includes the core or the dialogs")
rule("^platform/[^/]+$" "^\"platform/(posix|win32)/" "${nothing}"
     "a platform interface includes an implementation")
rule("^platform/(posix|win32)/" "^\"platform/(posix|win32)/" "^\"@own@/"
     "one platform's files include another's")
rule("^text/" "^\"(${project_folders})/" "^\"text/" "text helpers know nothing but text")
rule("^settings/" "^\"(${project_folders})/" "^\"(settings|text)/"
     "the settings know nothing of the conversion, the front ends or the platform")
rule("^convert/(job|ghostscript|split|pdf)/" "^\"convert/[a-z_]+\\.h\"$"
     "^\"convert/conversion_progress\\.h\"$" "a part of the conversion includes the run")
rule("^convert/pdf/" "^\"convert/(ghostscript|split|job)/" "${nothing}"
     "the PDF objects know nothing of Ghostscript, splitting or the job")
rule("^convert/job/" "^\"convert/(ghostscript|split|pdf)/" "${nothing}"
     "reading the job knows nothing of Ghostscript, splitting or PDF")
rule("^convert/ghostscript/" "^\"convert/split/" "${nothing}" "driving Ghostscript knows nothing of splitting")
rule("^(app|cli|convert|platform|settings|text|ui)/" "^\"(installer|monitor|printer)/" "${nothing}"
     "the product includes a program built on it")
rule("^(installer|monitor)/[^/]+$" "^\"(installer|monitor)/(cups|win32)/" "${nothing}"
     "a shared part includes one platform's")
rule("^printer/" "^\"(installer|monitor|ui)/" "${nothing}"
     "the printer includes the installer, the port monitor or the dialogs")
rule("^monitor/" "^\"(app|convert|installer|printer|settings|ui)/" "${nothing}"
     "the port monitor knows only the platform")
rule("^installer/" "^\"(app|convert|settings|ui)/" "${nothing}"
     "the installer knows nothing of the conversion or the dialogs")
rule("^(printer|installer/cups)/" "^\"(platform|ui)/win32/" "${nothing}" "Linux code includes Windows code")
rule("^(installer|monitor)/win32/" "^\"(platform|ui)/posix/|^\"installer/cups/" "${nothing}"
     "Windows code includes Linux code")

sources_under(sources app cli convert installer monitor platform printer settings text ui)
math(EXPR last_row "${rows} - 1")

foreach(file ${sources})
  string(REGEX MATCH "^[^/]+/[^/]+" own "${file}")
  file(STRINGS ${ROOT}/${file} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*([<\"][^>\"]*[>\"]).*" "\\1" include "${line}")
    foreach(row RANGE ${last_row})
      if(file MATCHES "${files_${row}}" AND include MATCHES "${includes_${row}}")
        string(REPLACE "@own@" "${own}" allowed "${allowed_${row}}")
        if(NOT include MATCHES "${allowed}")
          refuse(${file} ${include} "${reason_${row}}")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

finish_check("Includes that point the wrong way" "every include points one way")
