// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <utility>

#include "platform/held_file.h"
#include "platform/posix/unique_fd.h"

struct HeldFile {
    UniqueFd fd;
};

// Keeps `fd` open for as long as the result lives.
inline UniqueHeldFile HoldFile(UniqueFd fd) {
    return UniqueHeldFile(new HeldFile{std::move(fd)});
}
