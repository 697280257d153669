// SPDX-License-Identifier: AGPL-3.0-or-later
// Known good: never built for Windows, so narrow paths are the system's own.
#include <cstdio>

bool Exists(const char* path) {
    FILE* file = fopen(path, "rb");
    return file != nullptr && fclose(file) == 0;
}
