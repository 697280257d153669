// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/job/postscript_string.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Checks DecodePostScriptString against a table of strings as they stand in PostScript source,
// with their parentheses and backslashes. Each row pairs such a text with the bytes it decodes to
// or with a refusal, and one loop compares them all.
struct StringCase {
    const char* name;
    std::string text;
    // nullopt means the text is refused as a whole; "()" is accepted and gives an empty string.
    std::optional<std::string> decoded;
};

TEST(DecodePostScriptString, Table) {
    using namespace std::string_literals;
    // An octal escape takes at most three digits: \0618 is 061, the character 1, then a plain 8.
    // \501 is 321, which less 256 gives 65, an A.
    const StringCase cases[] = {
        {"plain", "(Quarterly Report)", "Quarterly Report"},
        {"blanks around", " \t(Report)  ", "Report"},
        {"empty string", "()", ""},
        {"balanced parentheses", "(Memo (final))", "Memo (final)"},
        {"no opening parenthesis", R"(a\) b)", std::nullopt},
        {"escapes", R"((\(a\) \\ b))", R"((a) \ b)"},
        {"control escapes", R"((1\n2\r3\t4\b5\f6))", "1\n2\r3\t4\b5\f6"},
        {"octal of one to three digits", R"((\101\60\0618))",
         "A0"
         "18"},
        {"octal overflow wraps", R"((\501))", "A"},
        {"zero byte", R"((a\000b))", "a\0b"s},
        {"unknown escape drops the backslash", R"((\q))", "q"},
        {"line continuation", "(a\\\r\nb)", "ab"},
        {"lone CR continuation", "(a\\\rb)", "ab"},
        {"not a string", "Quarterly Report", std::nullopt},
        {"text after the string", "(a) b", std::nullopt},
        {"two strings", "(a)(b)", std::nullopt},
        {"unbalanced", "(a (b)", std::nullopt},
        {"escaped closing parenthesis at the end", R"((a\))", std::nullopt},
        {"blank only", "  ", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(DecodePostScriptString(c.text), c.decoded) << c.name;
}

}  // namespace
