// SPDX-License-Identifier: AGPL-3.0-or-later
// Stands in for a program that hangs without reading the job it was given.
#include <windows.h>

int wmain() {
    // Long past the port's delay in the test, short enough not to hold the suite.
    Sleep(15000);
    return 0;
}
