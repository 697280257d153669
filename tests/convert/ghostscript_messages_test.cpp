// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/ghostscript_messages.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks how GhostscriptMessages turns the text from both output streams into one line for the
// user. OnStdout and OnStderr collect pieces in the order they come, and the questions can be
// asked at any point afterwards. ErrorLine prefers an "Error:" line and otherwise takes the first
// non-blank line of error output, ReportedError tells whether an error was printed at all, and
// PdfARefusal returns the warning with which Ghostscript gave up on PDF/A.
TEST(GhostscriptMessages, ErrorLineFromStandardOutputWinsEvenWhenSplitAcrossWrites) {
    GhostscriptMessages m;
    // "Err" and "or:" arrive separately, so lines must be put together before they are searched.
    m.OnStdout("GPL Ghostscript 10.0.0\nErr");
    m.OnStdout("or: /undefined in this\nOperand stack:\n");
    m.OnStderr("GPL Ghostscript 10.00.0: Unrecoverable error, exit code 1\n");
    EXPECT_EQ(m.ErrorLine(), "Error: /undefined in this");
}

TEST(GhostscriptMessages, FirstErrorOutputLineWhenNoErrorLine) {
    GhostscriptMessages m;
    m.OnStdout("START 0 1454880\nbanner\n");
    // Starts with an empty line, which is passed over; of the two messages that follow, the
    // earlier one names the cause.
    m.OnStderr("\nGPL Ghostscript 10.00.0: PDF 1.3 only supports 40 bits keys.\n");
    m.OnStderr("**** Unable to open the initial device, quitting.\n");
    EXPECT_EQ(m.ErrorLine(), "GPL Ghostscript 10.00.0: PDF 1.3 only supports 40 bits keys.");
}

TEST(GhostscriptMessages, UnterminatedErrorOutputAndSilence) {
    GhostscriptMessages quiet;
    quiet.OnStdout("nothing wrong\n");
    // Text on standard output that is no error line is not offered as an explanation.
    EXPECT_EQ(quiet.ErrorLine(), "");

    GhostscriptMessages partial;
    partial.OnStderr("  fatal without newline ");
    // The last line counts even without its line feed, and blanks at both ends are removed.
    EXPECT_EQ(partial.ErrorLine(), "fatal without newline");
}

// An error reported while the return codes say success still fails the
// run; banners and warnings do not.
TEST(GhostscriptMessages, ReportsErrorsWhereverTheyAppear) {
    struct Case {
        const char* name;
        const char* stdoutText;
        const char* stderrText;
        // The expected answer of ReportedError, which is stricter than having an error line: a
        // warning on error output does not count.
        bool reported;
    } cases[] = {
        {"ioerror on closing", "",
         "GPL Ghostscript 10.00.0: ERROR: ioerror (-12) on closing pdfwrite device.\n", true},
        {"error line on standard output", "Error: /ioerror in --showpage--\n", "", true},
        {"starred error", "", "   **** Error reading a content stream.\n", true},
        {"banner and warning", "GPL Ghostscript 10.00.0\n",
         "   **** Warning: page 1 has no fonts.\n", false},
        {"silence", "", "", false},
    };
    // An error is recognized on either stream and in several forms: "Error:" at the start of a
    // line, "ERROR:" after the program prefix, and "**** Error" without a colon. The stars alone
    // are no sign, since "**** Warning:" begins with them too.
    for (const auto& c : cases) {
        GhostscriptMessages m;
        m.OnStdout(c.stdoutText);
        m.OnStderr(c.stderrText);
        EXPECT_EQ(m.ReportedError(), c.reported) << c.name;
    }
}

// Ghostscript repeats the job's own text in its errors, in whatever encoding
// the job had; a message box shows nothing for text that is not UTF-8.
TEST(GhostscriptMessages, ErrorLineIsAlwaysUTF8) {
    // Only bytes that are not valid UTF-8 are converted, one at a time, by the Windows-1252 table:
    // F6 DF becomes "öß", and 80 becomes "€". Overlong forms and surrogates are invalid as well,
    // so C0 AF gives two characters and not a slash. The last row has no "Error:", which shows
    // that the fallback line is converted too.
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
        EXPECT_EQ(m.ErrorLine(), c.shown) << c.name;
    }
}

// Ghostscript breaks its PDF/A warnings onto a second line starting with a
// blank; only a warning that aborted the conversion counts.
TEST(GhostscriptMessages, PdfARefusalJoinsItsContinuedLine) {
    // The warning is enough by itself, as the second row has no error line after it. What decides
    // is "aborting conversion": the embedded-file warning lacks it and gives an empty string, as
    // does a plain error.
    const std::pair<const char*, const char*> cases[] = {
        {"GPL Ghostscript 10.00.0: Annotation set to non-printing,\n not permitted in PDF/A, "
         "aborting conversion\nError: /invalidfont in --pdfmark--\n",
         "GPL Ghostscript 10.00.0: Annotation set to non-printing, not permitted in PDF/A, "
         "aborting conversion"},
        {"GPL Ghostscript 10.00.0: Text string detected in DOCINFO cannot be represented in XMP "
         "for PDF/A1, aborting conversion.\n",
         "GPL Ghostscript 10.00.0: Text string detected in DOCINFO cannot be represented in XMP "
         "for PDF/A1, aborting conversion."},
        {"GPL Ghostscript 10.00.0: The pdfwrite device has not validated this embedded file, "
         "output may not conform to PDF/A-2.\n",
         ""},
        {"Error: /undefined in this\n", ""},
    };
    for (const auto& [output, refusal] : cases) {
        GhostscriptMessages m;
        m.OnStderr(output);
        EXPECT_EQ(m.PdfARefusal(), refusal) << output;
    }
}

}  // namespace
