// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/ghostscript/ghostscript_messages.h"

#include <algorithm>

#include "text/text_decoding.h"
#include "text/trimmed_text.h"

namespace {

// Long enough for any message Ghostscript prints; the rest of an endless
// line (say, a dump of binary data) is not worth keeping.
constexpr std::size_t kMaxLine = 512;

constexpr std::string_view kLineBlanks = " \t\r";

// How Ghostscript begins an error report: its PostScript error handler
// ("Error: /undefined in x"; "%%[ Error: undefined; OffendingCommand: x ]%%"
// with SHORTERRORS; "Unrecoverable error: ..." outside any stopped context),
// and its C code ("GPL Ghostscript 10.00.0: ERROR: ioerror (-12) on closing
// pdfwrite device."). A start that holds another is listed first. Its
// closing "Unrecoverable error, exit code 1" names no error and is none.
constexpr std::string_view kReportStarts[] = {
    "%%[ Error: ", "Unrecoverable error: ", "Error: ", "ERROR: "};

constexpr std::size_t LongestStart() {
    std::size_t longest = 0;
    for (const std::string_view start : kReportStarts) longest = std::max(longest, start.size());
    return longest;
}

bool IsPdfARefusal(const std::string& line) {
    return line.find("PDF/A") != std::string::npos && line.find("aborting") != std::string::npos;
}

}  // namespace

// The handler prints its report wherever the job's own output left off, so
// a report may start in the middle of a line the job began.
void GhostscriptMessages::Scan(std::string_view text, OpenLine& line) {
    for (const char c : text) {
        if (c == '\n') {
            TakeLine(line);
            continue;
        }
        if (line.text.size() < kMaxLine) line.text += c;
        line.tail += c;
        if (line.tail.size() > LongestStart()) line.tail.erase(0, 1);
        if (c != ' ') continue;
        for (const std::string_view start : kReportStarts) {
            if (!line.tail.ends_with(start)) continue;
            line.text = start;
            line.reportStart = true;
            break;
        }
    }
}

// Ghostscript breaks a long warning onto a line that starts with a blank.
void GhostscriptMessages::TakeLine(OpenLine& line) {
    const std::string text(Trimmed(line.text, kLineBlanks));
    const bool continued = !line.text.empty() && line.text.front() == ' ';
    const bool reportStart = line.reportStart;
    const bool errorOutput = &line == &m_stderr;
    line = {};
    if (text.empty()) return;
    PhaseReport& phase = Current();
    if (reportStart) {
        phase.errorLine = text;
        phase.refusal = m_pendingRefusal;
    }
    if (IsPdfARefusal(text))
        m_pendingRefusal = continued ? m_previousLine + " " + text : text;
    else
        m_pendingRefusal.clear();
    m_previousLine = text;
    if (errorOutput && phase.firstStderrLine.empty()) phase.firstStderrLine = text;
}

void GhostscriptMessages::EndPhase(GhostscriptPhase next) {
    TakeLine(m_stdout);
    TakeLine(m_stderr);
    m_phase = next;
}

std::string GhostscriptMessages::ErrorLine(GhostscriptPhase phase) const {
    const PhaseReport& report = Of(phase);
    return ReadableUtf8(report.errorLine.empty() ? report.firstStderrLine : report.errorLine);
}

std::string GhostscriptMessages::PdfARefusal() const {
    return ReadableUtf8(Of(GhostscriptPhase::Run).refusal);
}
