# SPDX-License-Identifier: AGPL-3.0-or-later
# libqpdf as one target, Scrivanto::qpdf: the system's through pkg-config in
# the native tree; in a Windows tree the static build tools/qpdf-dll/build
# leaves in SCRIVANTO_QPDF_PREFIX.
add_library(scrivanto_qpdf INTERFACE)
add_library(Scrivanto::qpdf ALIAS scrivanto_qpdf)
# The code uses std::shared_ptr throughout; qpdf's older holder type stays out.
target_compile_definitions(scrivanto_qpdf INTERFACE POINTERHOLDER_TRANSITION=4)
if(WIN32)
  set(SCRIVANTO_QPDF_PREFIX "" CACHE PATH
      "Folder with include/qpdf and the static lib/libqpdf.a, lib/libjpeg.a, lib/libz.a")
  set(qpdf_libraries
      "${SCRIVANTO_QPDF_PREFIX}/lib/libqpdf.a"
      "${SCRIVANTO_QPDF_PREFIX}/lib/libjpeg.a"
      "${SCRIVANTO_QPDF_PREFIX}/lib/libz.a")
  set(qpdf_missing "SCRIVANTO_QPDF_PREFIX is not set")
  if(NOT SCRIVANTO_QPDF_PREFIX STREQUAL "")
    set(qpdf_missing "")
    foreach(required IN LISTS qpdf_libraries ITEMS
            "${SCRIVANTO_QPDF_PREFIX}/include/qpdf/QPDF.hh")
      if(NOT EXISTS "${required}")
        set(qpdf_missing "missing: ${required}")
      endif()
    endforeach()
  endif()
  if(qpdf_missing)
    message(FATAL_ERROR
      "The Windows tree needs a static libqpdf: run tools/qpdf-dll/build and configure "
      "with -DSCRIVANTO_QPDF_PREFIX=<the folder it printed> (${qpdf_missing}).")
  endif()
  target_include_directories(scrivanto_qpdf INTERFACE "${SCRIVANTO_QPDF_PREFIX}/include")
  # qpdf asks Windows for its random numbers.
  target_link_libraries(scrivanto_qpdf INTERFACE ${qpdf_libraries} advapi32)
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(QPDF REQUIRED IMPORTED_TARGET libqpdf)
  target_link_libraries(scrivanto_qpdf INTERFACE PkgConfig::QPDF)
endif()
