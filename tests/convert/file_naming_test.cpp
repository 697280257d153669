// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/file_naming.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TitleCase {
    const char* name;
    std::string head;
    std::string title;
};

TEST(ExtractTitle, Table) {
    const TitleCase cases[] = {
        {"plain line", "%!PS\n%%Title: Quarterly Report\n", "Quarterly Report"},
        {"CR LF line end", "%!PS\r\n%%Title: Quarterly Report\r\n", "Quarterly Report"},
        {"no title comment", "%!PS\n%%Creator: x\n", ""},
        {"no line feed after it", "%!PS\n%%Title: Cut off", ""},
        {"empty title", "%%Title: \n", ""},
        {"no blank after colon", "%%Title:Report\n", ""},
        {"case matters", "%%title: Report\n", ""},
        {"blanks and parentheses stay", "%%Title:  (a) b  \n", " (a) b  "},
        {"first occurrence wins", "%%Title: One\n%%Title: Two\n", "One"},
        {"lone CR inside stays", "%%Title: a\rb\n", "a\rb"},
        {"UTF-8 title", "%%Title: Bericht über Größe – 日本\n", "Bericht über Größe – 日本"},
    };
    for (const auto& c : cases) EXPECT_EQ(ExtractTitle(c.head), c.title) << c.name;
}

struct NameCase {
    std::string title;
    std::string cleaned;
    std::string proposed;
};

TEST(MakeDefaultFileName, Table) {
    const NameCase cases[] = {
        {"Quarterly Report", "Quarterly Report", "Quarterly Report.pdf"},
        {"a/b:c*d?e", "abcde", "abcde.pdf"},
        {R"(x\y"z<w>v|u)", "xyzwvu", "xyzwvu.pdf"},
        {"Report.PDF", "Report.PDF", "Report.PDF"},
        {"mypdf", "mypdf", "mypdf"},
        {"", "", ".pdf"},
        {"df", "df", "df.pdf"},
        {"Memo (final)", "Memo (final)", "Memo (final).pdf"},
        {"Bericht über Größe – 日本", "Bericht über Größe – 日本", "Bericht über Größe – 日本.pdf"},
    };
    for (const auto& c : cases) {
        const DefaultFileName name = MakeDefaultFileName(c.title);
        EXPECT_EQ(name.cleanedTitle, c.cleaned) << c.title;
        EXPECT_EQ(name.proposedName, c.proposed) << c.title;
    }
}

TEST(FitFileNameToFolder, ShortNamesAreKept) {
    EXPECT_EQ(FitFileNameToFolder("Report.pdf", "/home/u/Documents/"), "Report.pdf");
}

TEST(FitFileNameToFolder, LongNamesFitThePathBufferAndKeepTheirExtension) {
    const std::string folder = "/home/user/Documents/";
    const std::string fitted = FitFileNameToFolder(std::string(500, 'x') + ".pdf", folder);
    EXPECT_EQ(folder.size() + fitted.size() + 1, kMaxPathBuffer);
    EXPECT_TRUE(fitted.ends_with("xxx.pdf"));
}

TEST(FitFileNameToFolder, NameAloneNeverPassesTheFileSystemLimit) {
    const std::string fitted = FitFileNameToFolder(std::string(400, 'x') + ".pdf", "");
    EXPECT_EQ(fitted.size(), kMaxNameLength);
    EXPECT_TRUE(fitted.ends_with(".pdf"));
}

TEST(FitFileNameToFolder, NeverCutsInsideACharacter) {
    std::string title;
    while (title.size() < 600) title += "日";  // three bytes each
    const std::string fitted = FitFileNameToFolder(title + ".pdf", "/tmp/");
    ASSERT_TRUE(fitted.ends_with(".pdf"));
    EXPECT_EQ((fitted.size() - 4) % 3, 0u);
    EXPECT_LE(fitted.size() + 5 + 1, kMaxPathBuffer);
}

}  // namespace
