// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <array>
#include <string>
#include <string_view>

// The two parts of a Ghostscript run: running the job (until
// gsapi_init_with_args returns), then its exit, where pdfwrite closes the PDF.
enum class GhostscriptPhase { Run, Exit };

// Watches what Ghostscript writes and keeps, for each phase, the line that
// says why it failed. The job writes to the same streams ("(Error: ...) =",
// even to %stderr), so no line proves a failure: the return codes say
// whether a phase failed, and only then is its line asked for. Ghostscript
// ends a phase right after reporting the error that ended it, so of all the
// reports begun in a phase, the last is its own.
class GhostscriptMessages {
public:
    void OnStdout(std::string_view text) { Scan(text, m_stdout); }
    void OnStderr(std::string_view text) { Scan(text, m_stderr); }
    // Ghostscript returned from the job: what it writes from now on comes
    // from its exit. A line left unfinished counts as ended.
    void RunEnded() { EndPhase(GhostscriptPhase::Exit); }
    // Ghostscript has exited; a line left unfinished counts as ended.
    void ExitEnded() { EndPhase(GhostscriptPhase::Exit); }

    // The last error report begun in `phase` ("Error: /undefined in x",
    // "%%[ Error: ...", "ERROR: ioerror (-12) on closing pdfwrite device."),
    // from its start even where job text ran up to it on the same line;
    // else the first line of error output in that phase; empty when
    // Ghostscript said nothing of use. Always valid UTF-8, so every platform
    // can show it (see ReadableUtf8).
    std::string ErrorLine(GhostscriptPhase phase) const;
    // Why Ghostscript stopped a PDF/A conversion ("Annotation set to
    // non-printing, not permitted in PDF/A, aborting conversion"), its
    // continued line joined on: the warning written right before the last
    // error report of the run. Empty when there was none. Valid UTF-8.
    std::string PdfARefusal() const;

private:
    // One stream's unfinished line: the text since the line began or, once
    // an error report began on it, since the report's first word; and the
    // last few characters, where the start of a report is looked for.
    struct OpenLine {
        std::string text;
        std::string tail;
        bool reportStart = false;
    };
    struct PhaseReport {
        std::string errorLine;
        std::string firstStderrLine;
        std::string refusal;  // the PDF/A refusal right before errorLine
    };

    void Scan(std::string_view text, OpenLine& line);
    void TakeLine(OpenLine& line);
    void EndPhase(GhostscriptPhase next);
    PhaseReport& Current() { return m_phases[static_cast<std::size_t>(m_phase)]; }
    const PhaseReport& Of(GhostscriptPhase phase) const {
        return m_phases[static_cast<std::size_t>(phase)];
    }

    OpenLine m_stdout;
    OpenLine m_stderr;
    GhostscriptPhase m_phase = GhostscriptPhase::Run;
    std::array<PhaseReport, 2> m_phases;
    std::string m_previousLine;
    std::string m_pendingRefusal;  // a refusal not yet followed by any other line
};
