// SPDX-License-Identifier: AGPL-3.0-or-later
#include "printer/backend/program_errors.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

namespace {

// Collects a program's error output in an anonymous memory file and reads back its end, from which
// LastLine picks a one-line reason.
constexpr off_t kKeptBytes = 64 * 1024;

}  // namespace

std::optional<ProgramErrors> ProgramErrors::Open() {
    UniqueFd fd(::memfd_create("scrivanto-program-errors", MFD_CLOEXEC));
    if (!fd.IsValid()) return std::nullopt;
    return ProgramErrors(std::move(fd));
}

std::string ProgramErrors::Text() const {
    const off_t size = ::lseek(m_fd.Get(), 0, SEEK_END);
    if (size <= 0) return {};
    // With 100 KiB written, reading starts at 36 KiB; the first line may therefore be cut.
    const off_t from = std::max<off_t>(0, size - kKeptBytes);
    std::string text(static_cast<std::size_t>(size - from), '\0');
    const ssize_t got = ::pread(m_fd.Get(), text.data(), text.size(), from);
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return text;
}

std::string LastLine(const std::string& text) {
    const auto end = text.find_last_not_of("\r\n");
    if (end == std::string::npos) return {};
    const auto newline = text.find_last_of('\n', end);
    // For "a\nb\n\n", `end` is 2 and `newline` 1, so the result is "b"; without an earlier newline
    // it starts at 0.
    const std::size_t first = newline == std::string::npos ? 0 : newline + 1;
    return text.substr(first, end + 1 - first);
}
