// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/pdf/pdfmark.h"

#include <gtest/gtest.h>

namespace {

// Checks the texts a conversion writes into a PDF: how one text is encoded as a PDF string, how
// the pdfmark program is put together from the settings and the job's title, and which texts are
// listed for a document. The program tests build on the encoding ones, because titles, authors and
// the profile path appear there in their escaped form. Most of them search for a run of lines,
// which pins the order of the entries as well as their values.
TEST(PdfTextString, AsciiIsALiteralStringWithItsSpecialCharactersEscaped) {
    // Parentheses are escaped even where they balance. In the raw literals the outermost pair
    // belongs to C++, so R"((x\)))" is the text (x\)).
    const std::pair<std::string, std::string> cases[] = {
        {"Budget Plan", "(Budget Plan)"},
        {"", "()"},
        {"Memo (final)", R"((Memo \(final\)))"},
        {R"(a\b)", R"((a\\b))"},
        {"x)", R"((x\)))"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(PdfTextString(text), expected) << text;
}

TEST(PdfTextString, NonAsciiBecomesUtf16WithByteOrderMark) {
    // The pair for U+1D11E: less 0x10000 it is 0xD11E, whose upper ten bits 0x34 give D834 and
    // lower ten 0x11E give DD1E. In the cut sequence both bytes count as Windows-1252, where 0x97
    // is the dash U+2014.
    const std::pair<std::string, std::string> cases[] = {
        {"über", "<FEFF00FC006200650072>"},
        {"– 日本", "<FEFF2013002065E5672C>"},
        {"𝄞", "<FEFFD834DD1E>"},         // outside the basic plane: a surrogate pair
        {"\xff(", "<FEFF00FF0028>"},     // not UTF-8: read as Windows-1252
        {"\xe6\x97", "<FEFF00E62014>"},  // a sequence cut short
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(PdfTextString(text), expected) << text;
}

TEST(BuildPdfmarkProgram, JobTitleAndNoOptionalEntries) {
    ConversionSettings s;
    // An interpreter that doesn't know pdfmark gets it defined as cleartomark, which drops
    // everything back to the `[`.
    EXPECT_EQ(BuildPdfmarkProgram(s, "Budget Plan"),
              "/pdfmark where\n"
              "{pop} {userdict /pdfmark /cleartomark load put} ifelse\n"
              "[ /Title (Budget Plan)\n"
              "/Creator (Scrivanto)\n"
              "/Producer (Scrivanto http://www.tavrol.example)\n"
              "/DOCINFO pdfmark\n"
              "%%EOF\n");
}

TEST(BuildPdfmarkProgram, SettingsTitleWinsAndEntriesFollowInOrder) {
    ConversionSettings s;
    s.title = "Memo (final)";
    s.author = "Anna";
    s.subject = "Sub";
    s.keywords = "k1, k2";
    const std::string program = BuildPdfmarkProgram(s, "Job Title");
    EXPECT_NE(program.find("[ /Title (Memo \\(final\\))\n/Author (Anna)\n/Subject (Sub)\n"
                           "/Keywords (k1, k2)\n/Creator (Scrivanto)\n"),
              std::string::npos);
    // The job's title is only a fallback; with a title in the settings it must not appear
    // anywhere.
    EXPECT_EQ(program.find("Job Title"), std::string::npos);
}

TEST(BuildPdfmarkProgram, EmptyTitleStillWritesTheEntry) {
    EXPECT_NE(BuildPdfmarkProgram(ConversionSettings{}, "").find("[ /Title ()\n"),
              std::string::npos);
}

// Ghostscript gets stand-ins for the texts of a PDF/A file and reads the
// profile from a path it may not misread, however the folder is spelled.
TEST(BuildPdfmarkProgram, ArchiveGetsPlaceholdersAndTheOutputIntent) {
    ConversionSettings s;
    s.compatibility = 6;
    s.author = "José";
    const std::string program = BuildPdfmarkProgram(s, "Отчёты 2026", "/gs/(icc)\\srgb.icc");
    EXPECT_NE(program.find("[ /Title (Scrivanto-Title-text)\n/Author (Scrivanto-Author-text)\n"
                           "/Creator (Scrivanto)\n"),
              std::string::npos)
        << program;
    // The subject is not set, so it gets no placeholder either.
    EXPECT_EQ(program.find("Subject"), std::string::npos);
    EXPECT_NE(program.find("[{scrivanto_icc} (/gs/\\(icc\\)\\\\srgb.icc) (r) file /PUT pdfmark\n"),
              std::string::npos)
        << program;
    EXPECT_NE(program.find("[{Catalog} << /OutputIntents [ {scrivanto_intent} ] >> /PUT pdfmark"),
              std::string::npos);
    // The output intent has to come before the closing line, not after it.
    EXPECT_TRUE(program.ends_with("%%EOF\n"));
}

TEST(DocumentTexts, TitleAlwaysThenTheTextsThatAreSet) {
    ConversionSettings s;
    s.keywords = "Größe";
    const std::vector<DocumentText> texts = DocumentTexts(s, "Job");
    // Author and subject are empty and left out. The assertion guards the indexing below.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].key + "=" + texts[0].text, "Title=Job");
    EXPECT_EQ(texts[1].key + "=" + texts[1].text, "Keywords=Größe");
}

}  // namespace
