# SPDX-License-Identifier: AGPL-3.0-or-later
# Windows tree only: Ghostscript's DLL of this tree's architecture, built from
# Debian's sources by tools/ghostscript-dll/build (which prints the folder of
# both; `make windows` passes the right one), placed beside the programs as
# the setup program places it beside Scrivanto.exe.
set(SCRIVANTO_GHOSTSCRIPT_DLL "" CACHE FILEPATH
    "gsdll32.dll (32-bit tree) or gsdll64.dll (64-bit tree) from tools/ghostscript-dll/build")
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(SCRIVANTO_GHOSTSCRIPT_DLL_NAME gsdll64.dll)
else()
  set(SCRIVANTO_GHOSTSCRIPT_DLL_NAME gsdll32.dll)
endif()
get_filename_component(given_name "${SCRIVANTO_GHOSTSCRIPT_DLL}" NAME)
if(NOT EXISTS "${SCRIVANTO_GHOSTSCRIPT_DLL}" OR NOT given_name STREQUAL SCRIVANTO_GHOSTSCRIPT_DLL_NAME)
  message(FATAL_ERROR "SCRIVANTO_GHOSTSCRIPT_DLL must name ${SCRIVANTO_GHOSTSCRIPT_DLL_NAME} "
                      "(it is '${SCRIVANTO_GHOSTSCRIPT_DLL}'): tools/ghostscript-dll/build "
                      "builds it and prints its folder; `make windows` passes it")
endif()

set(beside_programs ${CMAKE_BINARY_DIR}/bin/${SCRIVANTO_GHOSTSCRIPT_DLL_NAME})
add_custom_command(OUTPUT ${beside_programs}
  COMMAND ${CMAKE_COMMAND} -E copy ${SCRIVANTO_GHOSTSCRIPT_DLL} ${beside_programs}
  DEPENDS ${SCRIVANTO_GHOSTSCRIPT_DLL}
  COMMENT "Placing ${SCRIVANTO_GHOSTSCRIPT_DLL_NAME} beside the programs")
add_custom_target(ghostscript_dll ALL DEPENDS ${beside_programs})
