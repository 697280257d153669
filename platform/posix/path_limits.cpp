// SPDX-License-Identifier: AGPL-3.0-or-later
#include <climits>

#include "platform/file_system.h"

extern const std::size_t kMaxFileNameBytes = NAME_MAX;
// PATH_MAX counts the terminating zero.
extern const std::size_t kMaxPathBytes = PATH_MAX - 1;

std::size_t PathLength(const std::string& path) {
    return path.size();
}
