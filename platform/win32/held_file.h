// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <utility>

#include "platform/held_file.h"
#include "platform/win32/unique_handles.h"

struct HeldFile {
    UniqueFile file;
};

// Keeps `file` open for as long as the result lives.
inline UniqueHeldFile HoldFile(UniqueFile file) {
    return UniqueHeldFile(new HeldFile{std::move(file)});
}
