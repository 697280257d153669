# SPDX-License-Identifier: AGPL-3.0-or-later
# libqpdf as one target, Scrivanto::qpdf: the system's through pkg-config in
# the native tree. In a Windows tree the imported static library, with the
# static libjpeg and zlib it needs: tools/qpdf-dll/build builds them from
# Debian's sources and prints a folder with one prefix per architecture;
# `make windows` passes this tree's (<folder>/i686 or <folder>/x86_64).
if(NOT WIN32)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(QPDF REQUIRED IMPORTED_TARGET GLOBAL libqpdf)
  add_library(scrivanto_qpdf INTERFACE)
  add_library(Scrivanto::qpdf ALIAS scrivanto_qpdf)
  # The code uses std::shared_ptr throughout; qpdf's older holder type stays out.
  target_compile_definitions(scrivanto_qpdf INTERFACE POINTERHOLDER_TRANSITION=4)
  target_link_libraries(scrivanto_qpdf INTERFACE PkgConfig::QPDF)
  return()
endif()

set(SCRIVANTO_QPDF_PREFIX "" CACHE PATH
    "<folder>/i686 (32-bit tree) or <folder>/x86_64 (64-bit tree) from tools/qpdf-dll/build")
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(qpdf_arch x86_64)
else()
  set(qpdf_arch i686)
endif()
get_filename_component(given_arch "${SCRIVANTO_QPDF_PREFIX}" NAME)
if(NOT EXISTS "${SCRIVANTO_QPDF_PREFIX}/lib/libqpdf.a" OR NOT given_arch STREQUAL qpdf_arch)
  message(FATAL_ERROR "SCRIVANTO_QPDF_PREFIX must name the ${qpdf_arch} prefix of "
                      "tools/qpdf-dll/build (it is '${SCRIVANTO_QPDF_PREFIX}'): the script "
                      "prints the folder that holds it; `make windows` passes it")
endif()

add_library(Scrivanto::qpdf STATIC IMPORTED GLOBAL)
# advapi32: the native crypto's random numbers come from CryptGenRandom.
# POINTERHOLDER_TRANSITION=4: qpdf's headers offer std::shared_ptr only, as
# the Linux tree's new code uses, and stop warning about the old holder.
set_target_properties(Scrivanto::qpdf PROPERTIES
  IMPORTED_LOCATION ${SCRIVANTO_QPDF_PREFIX}/lib/libqpdf.a
  INTERFACE_INCLUDE_DIRECTORIES ${SCRIVANTO_QPDF_PREFIX}/include
  INTERFACE_COMPILE_DEFINITIONS POINTERHOLDER_TRANSITION=4
  INTERFACE_LINK_LIBRARIES
    "${SCRIVANTO_QPDF_PREFIX}/lib/libjpeg.a;${SCRIVANTO_QPDF_PREFIX}/lib/libz.a;advapi32")
