// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/pdf/pdf_tokens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks how PDF text is cut into tokens, which of them form a reference such as `1 0 R`, and
// which tokens a dictionary value covers. References reads a text once, then asks ReferenceAt at
// every token index and collects the object numbers in order. The later tests call the reader
// directly, since they look at failure, at the stop keyword and at token ranges.
std::vector<int> References(std::string_view text) {
    const auto tokens = ReadPdfTokens(text);
    EXPECT_TRUE(tokens) << text;
    std::vector<int> found;
    // EXPECT_TRUE doesn't end the function, so the loop tests `tokens` itself; a text that can't
    // be read yields an empty list.
    for (std::size_t at = 0; tokens && at < tokens->size(); ++at)
        if (const auto reference = ReferenceAt(*tokens, at)) found.push_back(*reference);
    return found;
}

struct ReferenceCase {
    const char* text;
    std::vector<int> references;
};

// A number followed by "0 R" inside a string, a comment or a name is text,
// not a reference; copying it renumbered would change what a page shows.
TEST(PdfTokens, FindsReferencesOnlyWhereTheyAre) {
    const ReferenceCase cases[] = {
        {"<</A 1 0 R/B [2 0 R 3 0 R]>>", {1, 2, 3}},
        {"(not 4 0 R) 5 0 R", {5}},
        {"(nested (6 0 R) \\) 7 0 R) 8 0 R", {8}},
        {"(a backslash at the end \\\\) 9 0 R", {9}},
        {"<3920302052> 10 0 R", {10}},
        {"% 11 0 R in a comment\n12 0 R", {12}},
        {"/Name13 0 R", {}},
        {"1.0 0 R", {}},
        {"<</Title (Отчёты 2026 \\(14 0 R\\))/Author 15 0 R>>", {15}},
    };
    for (const ReferenceCase& c : cases) EXPECT_EQ(References(c.text), c.references) << c.text;
}

TEST(PdfTokens, AnUnclosedStringIsNoObject) {
    EXPECT_FALSE(ReadPdfTokens("<</Title (never closed>>"));
    EXPECT_FALSE(ReadPdfTokens("<</ID [<0123"));
}

TEST(PdfTokens, StopsAtTheKeywordBeforeAStreamsBytes) {
    // Without the stop keyword the bytes after `stream` would be read as tokens too, and the last
    // token would no longer be the keyword.
    const auto tokens = ReadPdfTokens("<</Length 3>>stream\n(\x01)", "stream");
    ASSERT_TRUE(tokens);
    EXPECT_TRUE(tokens->back().Is(PdfToken::Kind::Keyword, "stream"));
}

TEST(PdfTokens, DictionaryValuesSpanWholeArraysAndReferences) {
    const std::string text = "<</Type/Pages/Kids[1 0 R 2 0 R]/Count 2/Parent 7 0 R>>";
    const auto tokens = ReadPdfTokens(text);
    ASSERT_TRUE(tokens);

    EXPECT_EQ(DictionaryKeys(*tokens, 0),
              (std::vector<std::string_view>{"/Type", "/Kids", "/Count", "/Parent"}));
    const auto kids = DictionaryValue(*tokens, 0, "/Kids");
    ASSERT_TRUE(kids);
    // The range takes in both brackets and excludes its end: `[`, two references of three tokens
    // each, `]`, so 1 + 6 + 1 = 8.
    EXPECT_EQ(kids->end - kids->begin, 8u);
    const auto parent = DictionaryValue(*tokens, 0, "/Parent");
    ASSERT_TRUE(parent);
    EXPECT_EQ(ReferenceAt(*tokens, parent->begin), 7);
    EXPECT_FALSE(DictionaryValue(*tokens, 0, "/Resources"));
}

}  // namespace
