// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/ghostscript_messages.h"

#include <cctype>

#include "convert/text_decoding.h"
#include "platform/trimmed_text.h"

namespace {

// Long enough for any message Ghostscript prints; the rest of an endless
// line (say, a dump of binary data) is not worth keeping.
constexpr std::size_t kMaxLine = 512;

constexpr std::string_view kLineBlanks = " \t\r";

// Ghostscript's error lines start with "Error" or carry it after its
// banner ("GPL Ghostscript 10.00.0: ERROR: ioerror (-12) on closing pdfwrite
// device."); an I/O error is an error however it is worded.
bool IsErrorLine(const std::string& line) {
    std::string lower(line);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.rfind("error", 0) == 0 || lower.find(": error") != std::string::npos ||
           lower.find("**** error") != std::string::npos ||
           lower.find("ioerror") != std::string::npos;
}

}  // namespace

void GhostscriptMessages::Scan(std::string_view text, std::string& partial, bool fromStdout) {
    for (const char c : text) {
        if (c == '\n') {
            TakeLine(partial, fromStdout);
            partial.clear();
        } else if (partial.size() < kMaxLine) {
            partial += c;
        }
    }
}

// Ghostscript breaks a long warning onto a line that starts with a blank.
void GhostscriptMessages::TakeLine(const std::string& line, bool fromStdout) {
    const std::string text(Trimmed(line, kLineBlanks));
    if (text.empty()) return;
    const bool continued = line.front() == ' ';
    if (m_pdfaRefusal.empty() && text.find("PDF/A") != std::string::npos &&
        text.find("aborting") != std::string::npos)
        m_pdfaRefusal = continued ? m_previousLine + " " + text : text;
    m_previousLine = text;
    if (m_errorLine.empty() && IsErrorLine(text)) m_errorLine = text;
    if (!fromStdout && m_firstStderrLine.empty()) m_firstStderrLine = text;
}

std::string GhostscriptMessages::ErrorLine() const {
    return ReadableUtf8(RawErrorLine());
}

// The line as Ghostscript wrote it, in whatever encoding the job's text had.
std::string GhostscriptMessages::RawErrorLine() const {
    if (!m_errorLine.empty()) return m_errorLine;
    if (!m_firstStderrLine.empty()) return m_firstStderrLine;
    return std::string(Trimmed(m_stderrLine, kLineBlanks));
}
