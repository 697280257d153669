// SPDX-License-Identifier: AGPL-3.0-or-later
#include "platform/native_file.h"

#include <unistd.h>

// Closes a native file handle as a descriptor, reporting whether close succeeded.
bool NativeFileKind::Close(Handle file) {
    return ::close(static_cast<int>(file)) == 0;
}
