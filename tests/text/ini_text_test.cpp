// SPDX-License-Identifier: AGPL-3.0-or-later
#include "text/ini_text.h"

#include "text/file_text_encoding.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Pins down how INI text is searched, edited and decoded, mostly through tables of cases. The
// IniText tests cover lookup, SetValue and an unchanged round trip. ProfileText and ProfileInteger
// are tested on raw values such as RawValue returns, blanks and quotes included, and
// DecodeFileText on the bytes of a whole file. Most tables carry a name per case, which is printed
// on failure because one loop checks them all.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

TEST(IniText, FindsSectionsAndKeysWithoutRegardToCaseAndTakesTheFirstMatch) {
    const IniText text(
        "Stray=before any section\n"
        "[Other]\n"
        "Title=other section\n"
        "[ general SETTINGS ]\n"
        "  pdftitle = first \n"
        "not a key line\n"
        "PDFTitle=second\n"
        "[General Settings]\n"
        "PDFAuthor=in a repeated section\n");
    // The key is matched without its blanks and without case, but the raw value keeps the blanks
    // on both sides. The header's inner blanks are ignored too.
    EXPECT_EQ(text.RawValue("General Settings", "PDFTitle"), " first ");
    EXPECT_EQ(text.RawValue("other", "TITLE"), "other section");
    EXPECT_FALSE(text.RawValue("General Settings", "Stray"));
    // Only the first section of that name is searched; a repeated one does not extend it.
    EXPECT_FALSE(text.RawValue("General Settings", "PDFAuthor"));
    EXPECT_FALSE(text.RawValue("Missing", "PDFTitle"));
}

// One rule for every file: a key given twice counts where it comes first,
// in a section as above it.
TEST(IniText, KeysAboveTheFirstSectionAreReadAsPlainLinesWhereTheFirstCounts) {
    const IniText text(
        "\xEF\xBB\xBF[Ünterlagen]\n"
        "program = /opt/José/scrivanto\n");
    // The byte order mark must not hide the header. If it did, the program line would seem to
    // stand above the first section and be found here.
    EXPECT_FALSE(text.RawValue("program"));
    const IniText plain(
        "# program = /commented/out\n"
        "PROGRAM=/opt/Отчёты 2026/scrivanto\n"
        "program = /usr/bin/later\n"
        "[later]\n"
        "program = /in/a/section\n");
    // The commented line does not count as the key, and the later lower-case line loses to the
    // first match. The blank inside the path stays.
    EXPECT_EQ(plain.RawValue("program"), "/opt/Отчёты 2026/scrivanto");
    EXPECT_FALSE(plain.RawValue("time-limit"));
}

// Both before and after are whole file texts, so a stray change to any other line fails the case.
struct SetCase {
    const char* name;
    std::string before;
    std::string key;
    std::string value;
    std::string after;
};

TEST(IniText, SetValueChangesOnlyTheLinesOfTheKeysItSets) {
    // In the replacement case " saveas = 0 " becomes "saveas=1": the spelling survives, the blanks
    // around key and value do not.
    const SetCase cases[] = {
        {"empty file gets section and key", "", "SaveAs", "1", "[General Settings]\nSaveAs=1\n"},
        {"key replaced in place, its spelling kept", "[General Settings]\n saveas = 0 \nX=1\n",
         "SaveAs", "1", "[General Settings]\nsaveas=1\nX=1\n"},
        {"missing key goes after the section's last line, before blank lines",
         "[General Settings]\nA=1\n\n[Other]\nB=2\n", "SaveAs", "1",
         "[General Settings]\nA=1\nSaveAs=1\n\n[Other]\nB=2\n"},
        {"missing section is appended; an unterminated last line is ended",
         "; comment\n[Other]\nB=2", "SaveAs", "1",
         "; comment\n[Other]\nB=2\n[General Settings]\nSaveAs=1\n"},
        {"CRLF files get CRLF lines", "[General Settings]\r\nA=1\r\n", "SaveAs", "1",
         "[General Settings]\r\nA=1\r\nSaveAs=1\r\n"},
        {"section found after a byte order mark", "\xEF\xBB\xBF[General Settings]\nSaveAs=0\n",
         "SaveAs", "1", "\xEF\xBB\xBF[General Settings]\nSaveAs=1\n"},
        {"garbage lines stay byte for byte", "\x01\xFF garbage\n[General Settings]\n==\n\tjunk\n",
         "SaveAs", "1", "\x01\xFF garbage\n[General Settings]\n==\n\tjunk\nSaveAs=1\n"},
        {"line breaks in a value become spaces", "[General Settings]\n", "PDFTitle",
         "a\r\n[Evil]\nSaveAs=9", "[General Settings]\nPDFTitle=a  [Evil] SaveAs=9\n"},
    };
    for (const auto& c : cases) {
        IniText text(c.before);
        // A line break in a value must not start a new line, or the value could add sections and
        // keys of its own. In the last case \r and \n each become one blank, so "a\r\n[Evil]"
        // turns into "a  [Evil]".
        text.SetValue("General Settings", c.key, c.value);
        EXPECT_EQ(text.Content(), c.after) << c.name;
    }
}

TEST(IniText, UnchangedContentRoundTripsByteForByte) {
    const std::string content =
        "\xEF\xBB\xBF; comment\r\n[A]\nk = v \r\n\n  [B]  \nno equals\n=x\ntrailing without "
        "newline";
    // The text mixes CRLF and LF and has no final newline, so each line must keep its own ending
    // for this to pass.
    EXPECT_EQ(IniText(content).Content(), content);
}

struct TextCase {
    const char* name;
    std::string raw;
    // Counts the terminating null as well: 1024 leaves room for 1023 bytes of text.
    std::size_t bufferSize;
    std::string expected;
};

TEST(ProfileText, StripsBlanksAndOnePairOfQuotesThenCutsToTheBuffer) {
    // The cut cases sit around the 1023-byte limit. 1022 letters plus a two-byte character need
    // 1024 bytes, so the whole character goes and 1022 remain; 1020 plus a three-byte one make
    // exactly 1023 and stay. Stray continuation bytes have no lead byte to step back to, so they
    // are cut at the limit: 1019 + 4.
    const TextCase cases[] = {
        {"blanks around", " \t spaced out \t", 1024, "spaced out"},
        {"double quotes", "\"quoted\"", 1024, "quoted"},
        {"single quotes", "'single'", 1024, "single"},
        {"only one pair", "\"\"twice\"\"", 1024, "\"twice\""},
        {"quotes inside blanks", "  \" kept blanks \"  ", 1024, " kept blanks "},
        {"unbalanced quote kept", "\"open", 1024, "\"open"},
        {"mixed quotes kept", "\"mixed'", 1024, "\"mixed'"},
        {"empty", "", 1024, ""},
        {"cut to the buffer", std::string(1500, 'x'), 1024, std::string(1023, 'x')},
        {"cut before a split two-byte sequence", std::string(1022, 'x') + "\xC3\xBC", 1024,
         std::string(1022, 'x')},
        {"cut before a split three-byte sequence", std::string(1021, 'x') + "\xE6\x96\x87", 1024,
         std::string(1021, 'x')},
        {"whole sequence kept at the limit", std::string(1020, 'x') + "\xE6\x96\x87", 1024,
         std::string(1020, 'x') + "\xE6\x96\x87"},
        {"invalid bytes cut at the limit", std::string(1019, 'x') + std::string(6, '\x80'), 1024,
         std::string(1019, 'x') + std::string(4, '\x80')},
    };
    for (const auto& c : cases) EXPECT_EQ(ProfileText(c.raw, c.bufferSize), c.expected) << c.name;
}

struct IntegerCase {
    const char* name;
    std::string raw;
    int32_t expected;
};

TEST(ProfileInteger, ReadsLeadingDigitsWithAnOptionalMinus) {
    // Differs from every number the cases parse, so a fallback cannot be mistaken for a parsed
    // result.
    constexpr int32_t kFallback = 42;
    // Reading stops at the first character that is not a digit, so "12abc" gives 12. With no digit
    // right after the optional minus the fallback is returned, while numbers out of range stop at
    // the nearest limit instead.
    const IntegerCase cases[] = {
        {"plain", "7", 7},
        {"negative", "-1", -1},
        {"blanks and quotes", " \"12\" ", 12},
        {"trailing garbage", "12abc", 12},
        {"letters only", "abc", kFallback},
        {"empty", "", kFallback},
        {"minus alone", "-", kFallback},
        {"plus sign", "+5", kFallback},
        {"blank after minus", "- 5", kFallback},
        {"largest", "2147483647", kMax},
        {"smallest", "-2147483648", kMin},
        {"overflow saturates", "99999999999999999999999", kMax},
        {"underflow saturates", "-99999999999999999999999", kMin},
        {"leading zeros", "0007", 7},
    };
    for (const auto& c : cases) EXPECT_EQ(ProfileInteger(c.raw, kFallback), c.expected) << c.name;
}

}  // namespace

// A hand-edited file may end half-way through a UTF-16 unit or hold a lone
// surrogate: each broken piece reads as U+FFFD and the rest as it stands.
TEST(DecodeFileText, BrokenUtf16ReadsAsReplacementCharacters) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string utf8;
    };
    // The explicit lengths keep the null bytes, at which a plain C string would end. The literals
    // are split before "A" because it would otherwise be read as part of the hex escape. The pair
    // case holds the little-endian units D83D and DC04, which combine to U+1F404; the lone low
    // surrogate is written big-endian, so both byte orders are covered.
    const Case cases[] = {
        {"odd last byte",
         std::string("\xFF\xFE"
                     "A\0",
                     4) +
             "B",
         "A\uFFFD"},
        {"lone high surrogate",
         std::string("\xFF\xFE\x3D\xD8"
                     "A\0",
                     6),
         "\uFFFDA"},
        {"lone low surrogate",
         std::string("\xFE\xFF\xDC\x00\x00"
                     "A",
                     6),
         "\uFFFDA"},
        {"pair", std::string("\xFF\xFE\x3D\xD8\x04\xDC", 6), "\U0001F404"},
        {"no mark: bytes as they stand", "[\xD0\x9E]\n", "[\xD0\x9E]\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeFileText(c.bytes).utf8, c.utf8) << c.name;
}
