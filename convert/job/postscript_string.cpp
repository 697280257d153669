// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/job/postscript_string.h"

#include "text/trimmed_text.h"

namespace {

constexpr std::string_view kBlanks = " \t";

bool IsOctalDigit(char c) {
    return c >= '0' && c <= '7';
}

// The escape after a backslash at text[pos - 1]; advances `pos` past it.
void DecodeEscape(std::string_view text, std::size_t& pos, std::string& out) {
    const char c = text[pos++];
    switch (c) {
        case 'n':
            out += '\n';
            return;
        case 'r':
            out += '\r';
            return;
        case 't':
            out += '\t';
            return;
        case 'b':
            out += '\b';
            return;
        case 'f':
            out += '\f';
            return;
        case '\r':  // a line continuation: the backslash and the line end vanish
            if (pos < text.size() && text[pos] == '\n') ++pos;
            return;
        case '\n':
            return;
        default:
            break;
    }
    if (!IsOctalDigit(c)) {
        out += c;  // \\, \(, \) and any other character stand for themselves
        return;
    }
    unsigned value = static_cast<unsigned>(c - '0');
    for (int digits = 1; digits < 3 && pos < text.size() && IsOctalDigit(text[pos]); ++digits)
        value = value * 8 + static_cast<unsigned>(text[pos++] - '0');
    out += static_cast<char>(value & 0xFF);  // the high-order overflow is ignored
}

}  // namespace

std::optional<std::string> DecodePostScriptString(std::string_view text) {
    text = Trimmed(text, kBlanks);
    if (text.empty() || text.front() != '(' || text.back() != ')') return std::nullopt;
    text.remove_prefix(1);  // the closing parenthesis stays
    std::string out;
    int depth = 1;
    for (std::size_t pos = 0; pos < text.size();) {
        const char c = text[pos++];
        if (c == '\\') {
            if (pos == text.size()) return std::nullopt;
            DecodeEscape(text, pos, out);
            continue;
        }
        if (c == '(') ++depth;
        if (c == ')' && --depth == 0) {
            if (pos != text.size()) return std::nullopt;  // "(a) b" is text, not a string
            return out;
        }
        out += c;
    }
    return std::nullopt;
}
