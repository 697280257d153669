// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/posix/unique_fd.h"

// What a write does when a signal interrupts it: go on, or give up so that
// the caller sees what the signal's handler flagged (a time limit, a cancel).
enum class Interrupted { Retry, GiveUp };

// Writes all of `content`, going on after short writes; false on an error,
// or on an interruption the caller gives up at.
bool WriteAll(int fd, std::string_view content, Interrupted interrupted = Interrupted::Retry);

struct TemporaryFile {
    UniqueFd fd;
    std::string path;
};

// A new empty file named by `pattern`, whose six X's just before its last
// `suffixLength` characters become a name nobody has; readable by its owner
// alone. The caller renames or removes it.
std::optional<TemporaryFile> CreateFileFromPattern(std::string pattern, int suffixLength);

// A new empty file beside `path`, as above.
std::optional<TemporaryFile> CreateTemporaryBeside(const std::string& path);

// Flushes `part` to the disk, gives it its name `path` and makes the rename
// durable too, so a reader sees the whole file or none, also after a power
// failure. A file that cannot be completed is removed.
bool CommitFile(TemporaryFile& part, const std::string& path);
