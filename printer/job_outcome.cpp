// SPDX-License-Identifier: AGPL-3.0-or-later
#include "printer/job_outcome.h"

#include <fcntl.h>
#include <unistd.h>

#include <charconv>

#include "platform/atomic_file.h"
#include "platform/posix/unique_fd.h"

namespace {

// Turns a job's outcome into one short line of text and back, so that separate runs can pass it on
// through a file. RecordOutcome writes either the exit code or the cut-off mark, and ReadOutcome
// accepts only those two forms, so both must change together. OutcomePath gives the same file name
// for the same folder and job id.
constexpr std::string_view kExited = "exit ";
constexpr std::string_view kCutShort = "cut short\n";

}  // namespace

std::string OutcomePath(const std::string& stateFolder, const std::string& jobId) {
    return stateFolder + "/job-" + jobId + ".outcome";
}

bool RecordOutcome(const std::string& path, const JobOutcome& outcome) {
    const std::string text = outcome.exitCode
                                 ? std::string(kExited) + std::to_string(*outcome.exitCode) + "\n"
                                 : std::string(kCutShort);
    return ReplaceFileContent(path, text);
}

std::optional<JobOutcome> ReadOutcome(const std::string& path) {
    // O_NOFOLLOW: a link there must not make the backend read another file.
    UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (!file.IsValid()) return std::nullopt;
    char buffer[32];
    const ssize_t got = ::read(file.Get(), buffer, sizeof buffer);
    if (got <= 0) return std::nullopt;
    const std::string_view text(buffer, static_cast<std::size_t>(got));
    if (text == kCutShort) return JobOutcome{std::nullopt};
    if (!text.starts_with(kExited) || !text.ends_with('\n')) return std::nullopt;
    int code = -1;
    // Leaves the newline out of the number: "exit 3\n" is 7 bytes, so end is at offset 6 and only
    // the "3" is parsed.
    const char* end = buffer + got - 1;
    const auto parsed = std::from_chars(buffer + kExited.size(), end, code);
    // from_chars stops quietly at the first character that is no digit, so "12x" is refused only
    // because ptr falls short of end.
    if (parsed.ec != std::errc() || parsed.ptr != end || code < 0 || code > 255)
        return std::nullopt;
    return JobOutcome{code};
}
