// SPDX-License-Identifier: AGPL-3.0-or-later
#include "platform/posix/private_folders.h"

#include <sys/stat.h>

#include <cerrno>

// Makes each prefix in turn, so "/a/b" creates "/a" and then "/a/b". Prefixes ending in a slash
// are skipped, and EEXIST counts as success.
bool CreatePrivateFolderPath(const std::string& folder) {
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (!part.empty() && part.back() != '/' && ::mkdir(part.c_str(), 0700) != 0 &&
            errno != EEXIST)
            return false;
        if (slash == std::string::npos) return true;
    }
}
