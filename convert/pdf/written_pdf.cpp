// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/pdf/written_pdf.h"

namespace {

// Writers may put a little white space or a line end after the mark; a
// kilobyte leaves room for that and for a trailing cross-reference stream.
constexpr std::size_t kTailBytes = 1024;

bool IsPdfWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\0';
}

}  // namespace

bool EndsWithPdfTrailer(std::string_view tail) {
    std::size_t end = tail.size();
    while (end > 0 && IsPdfWhiteSpace(tail[end - 1])) --end;
    return tail.substr(0, end).ends_with("%%EOF");
}

std::optional<std::string> WhyPdfIsIncomplete(FileSystemOps& files, const std::string& path) {
    if (const FileOutcome flushed = files.FlushToDisk(path); !flushed)
        return "The file system could not store the whole file.\n" + flushed.reason();
    const FileResult<std::string> tail = files.ReadTail(path, kTailBytes);
    if (!tail) return "The written file cannot be read back.\n" + tail.reason();
    if (!EndsWithPdfTrailer(*tail))
        return "The file ends before its PDF trailer; the disk may be full.";
    return std::nullopt;
}
