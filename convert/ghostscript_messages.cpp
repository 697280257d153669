// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/ghostscript_messages.h"

namespace {

// Long enough for any message Ghostscript prints; the rest of an endless
// line (say, a dump of binary data) is not worth keeping.
constexpr std::size_t kMaxLine = 512;

std::string Trimmed(const std::string& line) {
    const std::size_t begin = line.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return {};
    return line.substr(begin, line.find_last_not_of(" \t\r") - begin + 1);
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

void GhostscriptMessages::TakeLine(const std::string& line, bool fromStdout) {
    const std::string text = Trimmed(line);
    if (text.empty()) return;
    if (m_errorLine.empty() && text.rfind("Error: ", 0) == 0) m_errorLine = text;
    if (!fromStdout && m_firstStderrLine.empty()) m_firstStderrLine = text;
}

std::string GhostscriptMessages::ErrorLine() const {
    if (!m_errorLine.empty()) return m_errorLine;
    if (!m_firstStderrLine.empty()) return m_firstStderrLine;
    return Trimmed(m_stderrLine);
}
