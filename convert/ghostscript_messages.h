// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "convert/text_decoding.h"

// Watches what Ghostscript writes and keeps the one line that says why a
// run failed; everything else (banners, debugging output) is dropped.
class GhostscriptMessages {
public:
    void OnStdout(std::string_view text) { Scan(text, m_stdoutLine, true); }
    void OnStderr(std::string_view text) { Scan(text, m_stderrLine, false); }

    // Ghostscript's first error line ("Error: ...", "...: ERROR: ioerror
    // ..."), else the first line of its error
    // output; empty when it said nothing of use. Always valid UTF-8, so
    // every platform can show it (see ReadableUtf8).
    std::string ErrorLine() const;
    // True once Ghostscript reported an error anywhere, even one its return
    // codes hide (an I/O error while it closes the PDF returns success).
    bool ReportedError() const { return !m_errorLine.empty(); }
    // Why Ghostscript stopped a PDF/A conversion ("Annotation set to
    // non-printing, not permitted in PDF/A, aborting conversion"), its
    // continued line joined on; empty when it did not. Valid UTF-8.
    std::string PdfARefusal() const { return ReadableUtf8(m_pdfaRefusal); }

private:
    void Scan(std::string_view text, std::string& partial, bool fromStdout);
    void TakeLine(const std::string& line, bool fromStdout);
    std::string RawErrorLine() const;

    std::string m_stdoutLine;
    std::string m_stderrLine;
    std::string m_errorLine;
    std::string m_firstStderrLine;
    std::string m_previousLine;
    std::string m_pdfaRefusal;
};
