# SPDX-License-Identifier: AGPL-3.0-or-later
# 32-bit Windows, the product's target.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(MINGW_PREFIX i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
