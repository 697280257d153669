// SPDX-License-Identifier: AGPL-3.0-or-later
#include "platform/standard_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "platform/posix/file_descriptor_source.h"

namespace {

// Compares device numbers, not paths, so the null device is recognised however it was opened.
bool IsNullDevice(const struct stat& info) {
    struct stat null;
    return S_ISCHR(info.st_mode) && ::stat("/dev/null", &null) == 0 && info.st_rdev == null.st_rdev;
}

}  // namespace

ByteSource& StandardInputSource() {
    static FileDescriptorSource source(STDIN_FILENO);
    return source;
}

// A pipe or file counts as a job even when empty; a closed descriptor fails fstat and does not.
bool StandardInputHoldsJob() {
    struct stat info;
    if (::fstat(STDIN_FILENO, &info) != 0) return false;
    return !::isatty(STDIN_FILENO) && !IsNullDevice(info);
}
