// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/pdf/pdf_tokens.h"

#include <algorithm>
#include <charconv>

namespace {

bool IsWhite(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

bool IsDelimiter(char c) {
    return std::string_view("()<>[]{}/%").find(c) != std::string_view::npos;
}

bool IsRegular(char c) {
    return !IsWhite(c) && !IsDelimiter(c);
}

// One past the ")" that closes the string opened at `at`; npos when none does.
std::size_t StringEnd(std::string_view text, std::size_t at) {
    int depth = 0;
    for (std::size_t pos = at; pos < text.size(); ++pos) {
        if (text[pos] == '\\') {
            ++pos;
        } else if (text[pos] == '(') {
            ++depth;
        } else if (text[pos] == ')' && --depth == 0) {
            return pos + 1;
        }
    }
    return std::string_view::npos;
}

std::size_t RegularEnd(std::string_view text, std::size_t at) {
    while (at < text.size() && IsRegular(text[at])) ++at;
    return at;
}

using Kind = PdfToken::Kind;

}  // namespace

bool PdfToken::IsInteger() const {
    return kind == Kind::Number && !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int PdfToken::Integer() const {
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::optional<std::vector<PdfToken>> ReadPdfTokens(std::string_view text, std::string_view stop) {
    std::vector<PdfToken> tokens;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char c = text[pos];
        if (IsWhite(c)) {
            ++pos;
            continue;
        }
        if (c == '%') {
            pos = text.find_first_of("\r\n", pos);
            if (pos == std::string_view::npos) pos = text.size();
            continue;
        }
        const std::size_t start = pos;
        Kind kind = Kind::Keyword;
        if (c == '(') {
            pos = StringEnd(text, pos);
            if (pos == std::string_view::npos) return std::nullopt;
            kind = Kind::String;
        } else if (c == '<' && text.substr(pos, 2) == "<<") {
            pos += 2;
            kind = Kind::DictOpen;
        } else if (c == '>' && text.substr(pos, 2) == ">>") {
            pos += 2;
            kind = Kind::DictClose;
        } else if (c == '<') {
            pos = text.find('>', pos);
            if (pos == std::string_view::npos) return std::nullopt;
            ++pos;
            kind = Kind::String;
        } else if (c == '[' || c == ']') {
            ++pos;
            kind = c == '[' ? Kind::ArrayOpen : Kind::ArrayClose;
        } else if (c == '/') {
            pos = RegularEnd(text, pos + 1);
            kind = Kind::Name;
        } else if (IsRegular(c)) {
            pos = RegularEnd(text, pos);
            const bool number = std::string_view("+-.0123456789").find(c) != std::string_view::npos;
            kind = number ? Kind::Number : Kind::Keyword;
        } else {
            ++pos;  // a stray ")", "{" or "}": kept as a keyword of its own
        }
        tokens.push_back({kind, text.substr(start, pos - start), start});
        if (kind == Kind::Keyword && !stop.empty() && tokens.back().text == stop) break;
    }
    return tokens;
}

std::optional<int> ReferenceAt(const std::vector<PdfToken>& tokens, std::size_t at) {
    if (at + 2 >= tokens.size() || !tokens[at].IsInteger() || !tokens[at + 1].IsInteger() ||
        !tokens[at + 2].Is(Kind::Keyword, "R"))
        return std::nullopt;
    return tokens[at].Integer();
}

std::size_t ValueEnd(const std::vector<PdfToken>& tokens, std::size_t at) {
    if (at >= tokens.size()) return tokens.size();
    if (ReferenceAt(tokens, at)) return at + 3;
    const Kind kind = tokens[at].kind;
    if (kind != Kind::ArrayOpen && kind != Kind::DictOpen) return at + 1;
    int depth = 0;
    for (std::size_t pos = at; pos < tokens.size(); ++pos) {
        const Kind k = tokens[pos].kind;
        if (k == Kind::ArrayOpen || k == Kind::DictOpen) ++depth;
        if ((k == Kind::ArrayClose || k == Kind::DictClose) && --depth == 0) return pos + 1;
    }
    return tokens.size();
}

namespace {

// Calls `visit(key, valueRange)` for each entry of the dictionary at `at`
// until it returns true.
template <typename Visit>
void ForEachEntry(const std::vector<PdfToken>& tokens, std::size_t at, Visit visit) {
    if (at >= tokens.size() || tokens[at].kind != Kind::DictOpen) return;
    std::size_t pos = at + 1;
    while (pos < tokens.size() && tokens[pos].kind == Kind::Name) {
        const std::size_t valueEnd = ValueEnd(tokens, pos + 1);
        if (visit(tokens[pos].text, TokenRange{pos + 1, valueEnd})) return;
        pos = valueEnd;
    }
}

}  // namespace

std::optional<TokenRange> DictionaryValue(const std::vector<PdfToken>& tokens, std::size_t at,
                                          std::string_view key) {
    std::optional<TokenRange> found;
    ForEachEntry(tokens, at, [&](std::string_view k, TokenRange value) {
        if (k == key) found = value;
        return found.has_value();
    });
    return found;
}

std::vector<std::string_view> DictionaryKeys(const std::vector<PdfToken>& tokens, std::size_t at) {
    std::vector<std::string_view> keys;
    ForEachEntry(tokens, at, [&](std::string_view k, TokenRange) {
        keys.push_back(k);
        return false;
    });
    return keys;
}
