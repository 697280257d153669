// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <cstdint>

#include "platform/unique_handle.h"

// An open file or folder as the platform holds it, for the parts shared by
// both platforms: a descriptor on POSIX, a HANDLE on Windows. Both say "none"
// with -1.
struct NativeFileKind {
    using Handle = std::intptr_t;
    static constexpr Handle Invalid() { return -1; }
    static bool Close(Handle file);
};
using UniqueNativeFile = UniqueHandle<NativeFileKind>;
