// SPDX-License-Identifier: AGPL-3.0-or-later
#include <cerrno>
#include <cstring>

#include "platform/file_outcome.h"

// Puts errno into words, so call it before anything else can change errno.
FileRefusal LastSystemRefusal() {
    return {std::strerror(errno)};
}
