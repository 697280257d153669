// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <unistd.h>

#include "platform/unique_handle.h"

struct FdKind {
    using Handle = int;
    static constexpr int Invalid() { return -1; }
    static bool Close(int fd) { return ::close(fd) == 0; }
};

// Owns one file descriptor and closes it once.
using UniqueFd = UniqueHandle<FdKind>;
