// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <memory>

// An open file or folder that the parts shared by both platforms keep for
// as long as they live, to hold a lock on it. Each platform holds it in its
// own handle owner (platform/posix/held_file.h, platform/win32/held_file.h).
struct HeldFile;
struct ReleaseHeldFile {
    void operator()(HeldFile* file) const;
};
// Null when nothing is held.
using UniqueHeldFile = std::unique_ptr<HeldFile, ReleaseHeldFile>;
