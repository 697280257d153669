// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <cstdio>

#include "platform/unique_handle.h"

// A stream of the C library; fclose returns 0 when it succeeded.
struct StdioFileKind {
    using Handle = std::FILE*;
    static constexpr Handle Invalid() { return nullptr; }
    static bool Close(Handle file) { return std::fclose(file) == 0; }
};
using UniqueStdioFile = UniqueHandle<StdioFileKind>;
