// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/ghostscript/ghostscript_messages.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Feeds GhostscriptMessages the text that Ghostscript and the job write, and checks which line it
// picks to explain a failure. Output arrives through OnStdout and OnStderr in pieces of any size;
// RunEnded and ExitEnded close the two phases, so text belongs to the phase that was open when it
// came. ErrorLine then gives the last error report begun in a phase or, without one, the first
// non-blank line of error output. PdfARefusal looks for a warning that made Ghostscript give up on
// PDF/A.
constexpr GhostscriptPhase kRun = GhostscriptPhase::Run;
constexpr GhostscriptPhase kExit = GhostscriptPhase::Exit;

TEST(GhostscriptMessages, ErrorLineFromStandardOutputWinsEvenWhenSplitAcrossWrites) {
    GhostscriptMessages m;
    // The piece ends inside the word "Error:", so the search has to carry on over the border
    // between two writes.
    m.OnStdout("GPL Ghostscript 10.0.0\nErr");
    m.OnStdout("or: /undefined in this\nOperand stack:\n");
    // This line ends in "error, exit code 1" without a colon, so it is not taken for a report.
    m.OnStderr("GPL Ghostscript 10.00.0: Unrecoverable error, exit code 1\n");
    m.RunEnded();
    m.ExitEnded();
    EXPECT_EQ(m.ErrorLine(kRun), "Error: /undefined in this");
    // Nothing was written between RunEnded and ExitEnded, and the run's error does not carry over.
    EXPECT_EQ(m.ErrorLine(kExit), "");
}

TEST(GhostscriptMessages, FirstErrorOutputLineWhenNoErrorLine) {
    GhostscriptMessages m;
    m.OnStdout("START 0 1454880\nbanner\n");
    // The empty first line is skipped. The next one is kept whole, with its program prefix,
    // because it is a fallback and no recognized report.
    m.OnStderr("\nGPL Ghostscript 10.00.0: PDF 1.3 only supports 40 bits keys.\n");
    m.OnStderr("**** Unable to open the initial device, quitting.\n");
    m.RunEnded();
    EXPECT_EQ(m.ErrorLine(kRun), "GPL Ghostscript 10.00.0: PDF 1.3 only supports 40 bits keys.");
}

TEST(GhostscriptMessages, UnterminatedErrorOutputAndSilence) {
    GhostscriptMessages quiet;
    quiet.OnStdout("nothing wrong\n");
    quiet.RunEnded();
    // Standard output alone never serves as the fallback, since banners and job text go there as
    // well.
    EXPECT_EQ(quiet.ErrorLine(kRun), "");

    GhostscriptMessages partial;
    partial.OnStderr("  fatal without newline ");
    // Closes the unfinished line too, so the text that follows starts a new one in the exit phase
    // instead of being appended.
    partial.RunEnded();
    partial.OnStderr("  closing without newline ");
    partial.ExitEnded();
    EXPECT_EQ(partial.ErrorLine(kRun), "fatal without newline");
    EXPECT_EQ(partial.ErrorLine(kExit), "closing without newline");
}

// The job writes to the same streams as Ghostscript, before the report that
// ends a phase, on the same line, and (in its EndPage) as the device closes;
// the report that ended each phase is the last one begun in it.
TEST(GhostscriptMessages, EachPhaseKeepsTheLastReportBegunInIt) {
    // Long enough to show that a report is found however much text stands before it on its line.
    const std::string jobText(2000, 'x');
    struct Case {
        const char* name;
        // Goes to standard output, while exitOutput goes to error output.
        std::string runOutput;
        std::string exitOutput;
        const char* runLine;
        const char* exitLine;
    } cases[] = {
        {"job's error line before the report",
         "Error: /invalidfont in forged\nError: /undefined in this\nOperand stack:\n", "",
         "Error: /undefined in this", ""},
        {"job's text on the report's line", "Error: forged Error: /undefined in this\n", "",
         "Error: /undefined in this", ""},
        {"a long line of the job's before the report", jobText + "Error: /undefined in this\n", "",
         "Error: /undefined in this", ""},
        {"a forged report longer than a line, then the real one",
         "Error: forged " + jobText + "Error: /undefined in this\n", "",
         "Error: /undefined in this", ""},
        {"in Russian", "Ошибка: Error: /undefined in Отчёты 2026\n", "",
         "Error: /undefined in Отчёты 2026", ""},
        {"short error form", "%%[ Error: undefined; OffendingCommand: this ]%%\n", "",
         "%%[ Error: undefined; OffendingCommand: this ]%%", ""},
        {"outside any stopped context", "Unrecoverable error: undefined in this\n", "",
         "Unrecoverable error: undefined in this", ""},
        {"a device error on closing", "",
         "GPL Ghostscript 10.00.0: ERROR: ioerror (-12) on closing pdfwrite device.\n", "",
         "ERROR: ioerror (-12) on closing pdfwrite device."},
        {"the job's EndPage talks as the device closes", "Error: /undefined in this\n",
         "Error: /invalidfont in forged\nGPL Ghostscript 10.00.0: ERROR: ioerror (-12) on "
         "closing pdfwrite device.\n",
         "Error: /undefined in this", "ERROR: ioerror (-12) on closing pdfwrite device."},
    };
    // The result starts where the last report starts, so "Error: forged Error: /undefined in this"
    // loses its first part and a device error loses the program prefix. The longer forms keep
    // their own beginning: "%%[ Error:" and "Unrecoverable error:" are not cut down to the word
    // inside them.
    for (const auto& c : cases) {
        GhostscriptMessages m;
        m.OnStdout(c.runOutput);
        m.RunEnded();
        m.OnStderr(c.exitOutput);
        m.ExitEnded();
        EXPECT_EQ(m.ErrorLine(kRun), c.runLine) << c.name;
        EXPECT_EQ(m.ErrorLine(kExit), c.exitLine) << c.name;
    }
}

// Ghostscript repeats the job's own text in its errors, in whatever encoding
// the job had; a message box shows nothing for text that is not UTF-8.
TEST(GhostscriptMessages, ErrorLineIsAlwaysUTF8) {
    // Valid UTF-8 is kept, and each byte that does not fit is read as Windows-1252 by itself:
    // after "Отч" a lone D1 becomes "Ñ", and the surrogate ED A0 80 becomes "í", a no-break space
    // and "€". Byte 81 has no meaning there and gives U+FFFD. Some literals are split because a
    // hex escape would otherwise take in the following "e" or "b" as a digit.
    struct Case {
        const char* name;
        std::string written;
        std::string shown;
    } cases[] = {
        {"UTF-8 kept", "Error: /undefined in Отчёты 2026 – José\n",
         "Error: /undefined in Отчёты 2026 – José"},
        {"Latin-1",
         "Error: /undefined in Gr\xf6\xdf"
         "e\n",
         "Error: /undefined in Größe"},
        {"Windows-1252 quotes and euro", "Error: \x93\x80 5\x94\n", "Error: “€ 5”"},
        {"undefined Windows-1252 byte",
         "Error: a\x81"
         "b\n",
         "Error: a\uFFFDb"},
        {"cut inside a character", "Error: Отч\xd1\n", "Error: Отч\u00D1"},
        {"overlong sequence", "Error: \xc0\xaf\n", "Error: \u00C0\u00AF"},
        {"encoded surrogate", "Error: \xed\xa0\x80\n", "Error: \u00ED\u00A0\u20AC"},
        {"unterminated error output", "Jos\xe9", "José"},
    };
    for (const auto& c : cases) {
        GhostscriptMessages m;
        m.OnStderr(c.written);
        m.RunEnded();
        EXPECT_EQ(m.ErrorLine(kRun), c.shown) << c.name;
    }
}

// Ghostscript breaks its PDF/A warnings onto a second line starting with a
// blank; only a warning right before the report of the error it raised
// counts, not one the job printed before failing for another reason.
TEST(GhostscriptMessages, PdfARefusalJoinsItsContinuedLine) {
    // Two things are needed: the warning says that the conversion is aborted, and an error report
    // comes next, with at most an empty line between. The line break before " not permitted" is
    // dropped and its blank kept, which gives one readable line. "Output may not conform" aborts
    // nothing, and a line of job text in between breaks the link, so both give an empty result.
    const std::pair<const char*, const char*> cases[] = {
        {"GPL Ghostscript 10.00.0: Annotation set to non-printing,\n not permitted in PDF/A, "
         "aborting conversion\nError: /invalidfont in --pdfmark--\n",
         "GPL Ghostscript 10.00.0: Annotation set to non-printing, not permitted in PDF/A, "
         "aborting conversion"},
        {"GPL Ghostscript 10.00.0: Text string detected in DOCINFO cannot be represented in XMP "
         "for PDF/A1, aborting conversion.\n\nError: /undefined in --pdfmark--\n",
         "GPL Ghostscript 10.00.0: Text string detected in DOCINFO cannot be represented in XMP "
         "for PDF/A1, aborting conversion."},
        {"GPL Ghostscript 10.00.0: The pdfwrite device has not validated this embedded file, "
         "output may not conform to PDF/A-2.\nError: /undefined in this\n",
         ""},
        {"Not permitted in PDF/A, aborting conversion\nthe job goes on\nError: /undefined in "
         "this\n",
         ""},
        {"Error: /undefined in this\n", ""},
    };
    for (const auto& [output, refusal] : cases) {
        GhostscriptMessages m;
        m.OnStderr(output);
        m.RunEnded();
        EXPECT_EQ(m.PdfARefusal(), refusal) << output;
    }
}

}  // namespace
