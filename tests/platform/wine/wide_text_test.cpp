// SPDX-License-Identifier: AGPL-3.0-or-later
// The one conversion between UTF-8 and the wide Windows calls, by the
// system's own converter under Wine: broken input loses one character, never
// the whole text.
#include "platform/wide_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct WideCase {
    const char* name;
    std::wstring wide;
    std::string utf8;
};

TEST(Utf8FromWide, HalfASurrogatePairBecomesTheReplacementCharacter) {
    const WideCase cases[] = {
        {"no surrogate", L"Отчёты 2026 – José", "Отчёты 2026 – José"},
        {"a pair", L"Clef \xD834\xDD1E.", "Clef \U0001D11E."},
        {"high half alone", L"Bericht \xD800 José", "Bericht \uFFFD José"},
        {"low half alone", L"\xDC00Отчёты", "\uFFFDОтчёты"},
        {"high half at the end", L"Memo\xDBFF", "Memo\uFFFD"},
        {"halves the wrong way round", L"a\xDC00\xD800z", "a\uFFFD\uFFFDz"},
        {"two high halves, then a pair", L"\xD800\xD834\xDD1E", "\uFFFD\U0001D11E"},
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8FromWide(c.wide), c.utf8) << c.name;
}

TEST(WideFromUtf8, BytesThatAreNoUtf8BecomeTheReplacementCharacter) {
    const WideCase cases[] = {
        {"UTF-8", L"Отчёты 2026 – José", "Отчёты 2026 – José"},
        {"Latin-1 byte", L"Jos\xFFFD ok", "Jos\xE9 ok"},
        {"character cut short", L"Отч\xFFFD", "Отч\xD1"},
    };
    for (const auto& c : cases) EXPECT_EQ(WideFromUtf8(c.utf8), c.wide) << c.name;
}

}  // namespace
