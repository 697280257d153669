# SPDX-License-Identifier: AGPL-3.0-or-later
# 64-bit Windows: the same Windows code run under 64-bit Wine, for machines
# whose kernel cannot run 32-bit programs.
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(MINGW_PREFIX x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
