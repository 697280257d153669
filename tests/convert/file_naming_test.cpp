// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/file_naming.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/file_system.h"

namespace {

// Follows a print job's title on its way to a file name. ExtractTitle takes the raw title from the
// head of the PostScript text, MakeDefaultFileName turns that into a document title, a cleaned
// title and a proposed name, and FitFileNameToFolder numbers and shortens a name for its folder.
// Most tests are tables whose rows carry input and expected output. Lengths are counted in bytes
// of UTF-8, not in characters, which is why several tests use multi-byte text.
struct TitleCase {
    const char* name;
    std::string head;
    std::string title;
};

// The match is exact: "%%Title:" in this case, then one blank, which is dropped; further blanks
// belong to the title. The title runs to the line feed, less a CR directly before it. Without a
// line feed the result is empty, because a title cut off by the end of the head would be wrong.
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
    const char* name;
    std::string title;  // as ExtractTitle gives it
    // Decoded, but with characters that file names forbid still in it.
    std::string document;
    // The document title without forbidden and control characters, then without blanks and dots at
    // its ends.
    std::string cleaned;
    // The cleaned title plus ".pdf", unless it already ends so in any case.
    std::string proposed;
};

// The steps depend on their order. A title wholly in parentheses is decoded as a PostScript string
// first: \366\337 gives two Latin-1 bytes, which then become "öß" in UTF-8. Characters are removed
// before the ends are trimmed, so ": Bericht" leaves no leading blank. The extension is checked
// last, so "Report.pdf. " is trimmed to "Report.pdf" and gets no second ".pdf".
TEST(MakeDefaultFileName, Table) {
    const NameCase cases[] = {
        {"plain", "Quarterly Report", "Quarterly Report", "Quarterly Report",
         "Quarterly Report.pdf"},
        {"forbidden characters leave the name only", "a/b:c*d?e", "a/b:c*d?e", "abcde",
         "abcde.pdf"},
        {"all nine", R"(x\y"z<w>v|u)", R"(x\y"z<w>v|u)", "xyzwvu", "xyzwvu.pdf"},
        {"clock time", "Time 10:30", "Time 10:30", "Time 1030", "Time 1030.pdf"},
        {"extension in any case", "Report.PDF", "Report.PDF", "Report.PDF", "Report.PDF"},
        {"pdf without its dot is no extension", "mypdf", "mypdf", "mypdf", "mypdf.pdf"},
        {"empty", "", "", "", ".pdf"},
        {"short", "df", "df", "df", "df.pdf"},
        {"parentheses inside text stay", "Memo (final)", "Memo (final)", "Memo (final)",
         "Memo (final).pdf"},
        {"text after a string is no string", "(a) b", "(a) b", "(a) b", "(a) b.pdf"},
        {"UTF-8", "Bericht über Größe – 日本", "Bericht über Größe – 日本",
         "Bericht über Größe – 日本", "Bericht über Größe – 日本.pdf"},
        {"PostScript string", "(Quarterly Report)", "Quarterly Report", "Quarterly Report",
         "Quarterly Report.pdf"},
        {"PostScript string with escapes", R"((Memo \(final\) 10:30\\x))",
         R"(Memo (final) 10:30\x)", "Memo (final) 1030x", "Memo (final) 1030x.pdf"},
        {"control characters leave the name only", R"((Line\tTwo))", "Line\tTwo", "LineTwo",
         "LineTwo.pdf"},
        {"Latin-1 bytes read alike for name and document",
         "Gr\xf6\xdf"
         "e",
         "Größe", "Größe", "Größe.pdf"},
        {"octal escapes in Latin-1", R"((Gr\366\337e))", "Größe", "Größe", "Größe.pdf"},
        {"octal escapes in UTF-8", R"((\303\274ber))", "über", "über", "über.pdf"},
        {"blanks and dots alone leave no name", " ... ", " ... ", "", ".pdf"},
        {"blanks and dots at both ends go", " . Отчёты 2026 .. ", " . Отчёты 2026 .. ",
         "Отчёты 2026", "Отчёты 2026.pdf"},
        {"dots and blanks inside stay", "v1.2  José...final", "v1.2  José...final",
         "v1.2  José...final", "v1.2  José...final.pdf"},
        {"a blank left by a removed character goes", ": Bericht", ": Bericht", "Bericht",
         "Bericht.pdf"},
        {"a dot after the extension goes", "Report.pdf. ", "Report.pdf. ", "Report.pdf",
         "Report.pdf"},
        {"other blanks are text", "\u3000Report\u00a0", "\u3000Report\u00a0", "\u3000Report\u00a0",
         "\u3000Report\u00a0.pdf"},
    };
    for (const auto& c : cases) {
        const DefaultFileName name = MakeDefaultFileName(c.title);
        EXPECT_EQ(name.documentTitle, c.document) << c.name;
        EXPECT_EQ(name.cleanedTitle, c.cleaned) << c.name;
        EXPECT_EQ(name.proposedName, c.proposed) << c.name;
    }
}

struct NumberingCase {
    std::string name;
    // 1 stands for the plain name; from 2 on, the number is written into it.
    int number;
    std::string fitted;
};

// Only the last extension is split off, so "a.b.pdf" becomes "a.b (3).pdf". A name that is nothing
// but ".pdf" counts as having no extension, and the number goes to its end. An existing "(2)" is
// plain text and is not counted up.
TEST(FitFileNameToFolder, NumbersBeforeTheExtension) {
    const NumberingCase cases[] = {
        {"Report.pdf", 1, "Report.pdf"}, {"Report.pdf", 2, "Report (2).pdf"},
        {"a.b.pdf", 3, "a.b (3).pdf"},   {"mypdf", 2, "mypdf (2)"},
        {".pdf", 2, ".pdf (2)"},         {"Report (2).pdf", 2, "Report (2) (2).pdf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitFileNameToFolder(c.name, "/home/u/", c.number), c.fitted) << c.name;
}

// Windows opens a device for these, and the save then fails as if the file
// were in use; every platform proposes the same name.
TEST(FitFileNameToFolder, NeverGivesADeviceName) {
    // What counts is the part before the first dot, in any case and without trailing blanks, so
    // "NUL .pdf" is caught while "COM10" and "CONTRACT" are not. The check sees the numbered name:
    // "CON.pdf" with number 2 has the stem "CON (2)", which is no device, and needs no underscore.
    const NumberingCase cases[] = {
        {"CON.report", 1, "_CON.report"},
        {"aux.draft.pdf", 1, "_aux.draft.pdf"},
        {"LPT1.txt", 1, "_LPT1.txt"},
        {"nul", 1, "_nul"},
        {"COM9.pdf", 1, "_COM9.pdf"},
        {"Com9.PDF", 1, "_Com9.PDF"},
        {"prn..", 1, "_prn.."},
        {"NUL .pdf", 1, "_NUL .pdf"},
        {"nul  ", 1, "_nul  "},
        {"conout$.pdf", 1, "_conout$.pdf"},
        {"LPT\u00B9.pdf", 1, "_LPT\u00B9.pdf"},
        {"CON.pdf", 2, "CON (2).pdf"},
        {"CONTRACT.pdf", 1, "CONTRACT.pdf"},
        {"COM10.pdf", 1, "COM10.pdf"},
        {"José CON.pdf", 1, "José CON.pdf"},
        {"Отчёты 2026.pdf", 1, "Отчёты 2026.pdf"},
        {"_CON.pdf", 1, "_CON.pdf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitFileNameToFolder(c.name, "C:\\Users\\José\\", c.number), c.fitted) << c.name;
}

TEST(FitFileNameToFolder, ACutNeverEndsOnADeviceName) {
    // Room for four bytes before ".pdf": "COM1xyz" would become "COM1".
    const std::string folder = "/" + std::string(kMaxPathBytes - 10, 'f') + "/";
    // The underscore uses up one of the four bytes, so only "COM" of the name remains behind it.
    EXPECT_EQ(FitFileNameToFolder("COM1xyz.pdf", folder), "_COM.pdf");
    // A stem cut to "COMP" is no device name and stays without an underscore.
    EXPECT_EQ(FitFileNameToFolder("COMPANY.pdf", folder), "COMP.pdf");
}

TEST(FitFileNameToFolder, ShortNamesAreKept) {
    EXPECT_EQ(FitFileNameToFolder("Report.pdf", "/home/u/Documents/"), "Report.pdf");
}

TEST(FitFileNameToFolder, NamesFitTheNameLimitNumberIncluded) {
    const std::string name = std::string(400, 'x') + ".pdf";
    // The longer the number, the more of the stem must go: " (10000)" takes eight bytes, yet the
    // total stays exactly at the limit.
    for (const int number : {1, 2, 10000}) {
        const std::string fitted = FitFileNameToFolder(name, "/home/user/Documents/", number);
        EXPECT_EQ(fitted.size(), kMaxFileNameBytes) << number;
        const std::string tail = number > 1 ? " (" + std::to_string(number) + ").pdf" : ".pdf";
        // The cut falls in the stem, never in the number or the extension.
        EXPECT_TRUE(fitted.ends_with("xxx" + tail)) << fitted;
    }
}

TEST(FitFileNameToFolder, OnlyThePathLimitCountsForTheFolder) {
    // A folder far longer than a classic path buffer leaves room enough.
    const std::string folder = "/" + std::string(1000, 'f') + "/";
    const std::string name = std::string(250, 'x') + ".pdf";
    EXPECT_EQ(FitFileNameToFolder(name, folder), name);

    // The two slashes bring this folder to kMaxPathBytes - 10, which leaves ten bytes: six of the
    // stem and four for ".pdf".
    const std::string deepFolder = "/" + std::string(kMaxPathBytes - 12, 'f') + "/";
    const std::string fitted = FitFileNameToFolder(name, deepFolder);
    EXPECT_EQ(deepFolder.size() + fitted.size(), kMaxPathBytes);
    EXPECT_TRUE(fitted.ends_with("xx.pdf")) << fitted;
}

TEST(FitFileNameToFolder, AFolderWithoutRoomNeverLeavesAnEmptyName) {
    // Already two bytes over the path limit. One whole character of the stem is kept all the same,
    // with number and extension, so the result is longer than the limit allows but never empty.
    const std::string fullFolder = "/" + std::string(kMaxPathBytes, 'f') + "/";
    EXPECT_EQ(FitFileNameToFolder("Report.pdf", fullFolder), "R.pdf");
    EXPECT_EQ(FitFileNameToFolder("日本.pdf", fullFolder), "日.pdf");
    EXPECT_EQ(FitFileNameToFolder("Report", fullFolder), "R");
    EXPECT_EQ(FitFileNameToFolder("Report.pdf", fullFolder, 3), "R (3).pdf");
}

TEST(FitFileNameToFolder, NeverCutsInsideACharacter) {
    std::string title;
    while (title.size() < 600) title += "日";  // three bytes each
    const std::string fitted = FitFileNameToFolder(title + ".pdf", "/tmp/");
    // Must stop the test on failure, since the subtraction below would wrap around for a name
    // under four bytes.
    ASSERT_TRUE(fitted.ends_with(".pdf"));
    // Every whole character takes three bytes, so a remainder would mean a split one.
    EXPECT_EQ((fitted.size() - 4) % 3, 0u);
    // Up to two bytes may stay unused where the next character does not fit, so the size need not
    // equal the limit.
    EXPECT_LE(fitted.size(), kMaxFileNameBytes);
}

}  // namespace
