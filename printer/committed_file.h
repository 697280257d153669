// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>

#include "platform/posix/file_io.h"

// Flushes `part` to the disk and gives it its name `path`, so a reader sees
// the whole file or none; a file that cannot be completed is removed.
bool CommitFile(TemporaryFile& part, const std::string& path);
