// SPDX-License-Identifier: AGPL-3.0-or-later
#include "command_line.h"

#include <gtest/gtest.h>

namespace tavrolmon {
namespace {

struct QuoteCase {
    const char* name;
    std::u16string argument;
    std::u16string quoted;
};

const QuoteCase kQuoteCases[] = {
    {"Plain", u"Report", uR"("Report")"},
    {"Empty", u"", uR"("")"},
    {"Spaces", u"Q3 report final", uR"("Q3 report final")"},
    {"Quote", u"say \"hi\"", uR"("say \"hi\"")"},
    {"BackslashesInside", u"C:\\a\\b", uR"("C:\a\b")"},
    {"BackslashBeforeQuote", u"a\\\"b", uR"("a\\\"b")"},
    {"TrailingBackslashes", u"dir\\\\", uR"("dir\\\\")"},
    // Text that would start another argument or option stays inside one.
    {"LooksLikeAnOption", u"\" --output C:\\x", uR"("\" --output C:\x")"},
    {"NonAscii", u"Bericht \u00fcber Gr\u00f6\u00dfe \u5831\u544a",
     u"\"Bericht \u00fcber Gr\u00f6\u00dfe \u5831\u544a\""},
};

class QuoteArgumentTest : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(QuoteArgumentTest, KeepsTheTextOneArgument) {
    EXPECT_EQ(QuoteArgument(GetParam().argument), GetParam().quoted);
}

INSTANTIATE_TEST_SUITE_P(Texts, QuoteArgumentTest, ::testing::ValuesIn(kQuoteCases),
                         [](const auto& info) { return info.param.name; });

TEST(JobCommandLineTest, PassesTheDocumentNameAsTitleOnlyWhenThereIsOne) {
    EXPECT_EQ(JobCommandLine(u"C:\\Program Files\\Scrivanto\\Scrivanto.exe", u"A \"B\""),
              uR"("C:\Program Files\Scrivanto\Scrivanto.exe" --title "A \"B\"")");
    EXPECT_EQ(JobCommandLine(u"C:\\Scrivanto.exe", u""), uR"("C:\Scrivanto.exe")");
}

struct ProgramCase {
    const char* name;
    std::u16string program;
    bool batch;
};

// Windows picks cmd.exe by the extension alone, in any case, and drops
// trailing dots and blanks before it looks.
const ProgramCase kProgramCases[] = {
    {"Program", u"C:\\Program Files\\Tavrol\\Scrivanto\\Scrivanto.exe", false},
    {"Batch", u"C:\\Tools\\convert.bat", true},
    {"CommandScript", u"C:\\Tools\\convert.cmd", true},
    {"UpperCase", u"C:\\TOOLS\\CONVERT.BAT", true},
    {"MixedCase", u"C:\\Tools\\run.CmD", true},
    {"TrailingDotsAndBlanks", u"C:\\Tools\\run.bat. .", true},
    {"ForwardSlashes", u"C:/Tools/run.cmd", true},
    {"BatchLikeFolder", u"C:\\run.bat\\Scrivanto.exe", false},
    {"ExtensionInsideTheName", u"C:\\Tools\\run.bat.exe", false},
    {"NoExtension", u"C:\\Tools\\bat", false},
    {"LongerExtension", u"C:\\Tools\\run.batch", false},
    {"NonAsciiFolder", u"C:\\\u041e\u0442\u0447\u0451\u0442\u044b 2026\\Jos\u00e9.cmd", true},
};

// A name given to a batch file reached cmd.exe, which ran what followed a
// "&" in it; such a Command is refused, and only such a one.
TEST(IsBatchFileTest, TellsTheCommandsCmdWouldRead) {
    for (const ProgramCase& c : kProgramCases) EXPECT_EQ(IsBatchFile(c.program), c.batch) << c.name;
}

}  // namespace
}  // namespace tavrolmon
