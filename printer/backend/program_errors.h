// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "platform/posix/unique_fd.h"

// What the conversion program writes to its error output, kept in memory
// (not in a pipe it could fill and stall on) so that the backend can tell
// CUPS why a job failed once the program has ended.
class ProgramErrors {
public:
    static std::optional<ProgramErrors> Open();

    int Fd() const { return m_fd.Get(); }
    // The last part of what was written (at most 64 KiB).
    std::string Text() const;

private:
    explicit ProgramErrors(UniqueFd fd) : m_fd(std::move(fd)) {}
    UniqueFd m_fd;
};

// The last non-empty line of `text`.
std::string LastLine(const std::string& text);
