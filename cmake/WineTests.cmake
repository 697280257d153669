# SPDX-License-Identifier: AGPL-3.0-or-later
# Windows tree only: every Windows test program runs under Wine in one prefix
# and display of this build tree (tests/installer/wine/wine-env), set up once
# by the fixture "wine" and ended after the suite. A 32-bit tree reports its
# Wine tests as skipped where the kernel cannot run 32-bit programs.
set(SCRIVANTO_WINE_ENV ${PROJECT_SOURCE_DIR}/tests/installer/wine/wine-env)
set(SCRIVANTO_WINE_ROOT ${CMAKE_BINARY_DIR}/wine)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(SCRIVANTO_WINE_ARCH win64)
else()
  set(SCRIVANTO_WINE_ARCH win32)
endif()

add_test(NAME wine_prefix_setup COMMAND ${SCRIVANTO_WINE_ENV} setup ${SCRIVANTO_WINE_ROOT})
add_test(NAME wine_prefix_cleanup COMMAND ${SCRIVANTO_WINE_ENV} cleanup ${SCRIVANTO_WINE_ROOT})
set_tests_properties(wine_prefix_setup PROPERTIES
  FIXTURES_SETUP wine TIMEOUT 600 SKIP_RETURN_CODE 77
  ENVIRONMENT KESTRUM_WINE_ARCH=${SCRIVANTO_WINE_ARCH})
set_tests_properties(wine_prefix_cleanup PROPERTIES
  FIXTURES_CLEANUP wine TIMEOUT 60 ENVIRONMENT KESTRUM_WINE_ARCH=${SCRIVANTO_WINE_ARCH})

# A test that runs under Wine. A Windows program as COMMAND gets the
# cross-compiling emulator (wine-env run) put before it; a driver script calls
# wine-env itself and finds the prefix through the environment.
function(add_wine_test name)
  add_test(NAME ${name} COMMAND ${ARGN})
  set_tests_properties(${name} PROPERTIES
    FIXTURES_REQUIRED wine RESOURCE_LOCK wine_prefix TIMEOUT 300 SKIP_RETURN_CODE 77
    ENVIRONMENT "KESTRUM_WINE_ROOT=${SCRIVANTO_WINE_ROOT};KESTRUM_WINE_ARCH=${SCRIVANTO_WINE_ARCH}")
endfunction()
