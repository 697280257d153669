// SPDX-License-Identifier: AGPL-3.0-or-later
#include "printer/committed_file.h"

#include <unistd.h>

#include <cstdio>

// Syncs, closes, then renames, each only after the last succeeded, so a failure leaves an existing
// `path` untouched.
bool CommitFile(TemporaryFile& part, const std::string& path) {
    if (::fsync(part.fd.Get()) == 0 && part.fd.Close() &&
        std::rename(part.path.c_str(), path.c_str()) == 0)
        return true;
    ::unlink(part.path.c_str());
    return false;
}
