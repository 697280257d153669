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

}  // namespace
}  // namespace tavrolmon
