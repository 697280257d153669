// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

// The lexical pieces of PDF object syntax, enough to find an object's
// references and dictionary keys without building the object.
struct PdfToken {
    enum class Kind { Number, Keyword, Name, String, ArrayOpen, ArrayClose, DictOpen, DictClose };
    Kind kind;
    std::string_view text;
    std::size_t offset;  // where `text` starts in what was read

    bool IsInteger() const;
    int Integer() const;  // for IsInteger() only
    bool Is(Kind k, std::string_view t) const { return kind == k && text == t; }
};

// The tokens of `text` up to its end, or up to and including the first
// keyword `stop` outside strings (a stream's data must not be read as
// syntax). Nothing when a string or a comment is not closed.
std::optional<std::vector<PdfToken>> ReadPdfTokens(std::string_view text,
                                                   std::string_view stop = {});

// The object number of a reference starting at `at` ("n g R"); nothing when
// no reference starts there.
std::optional<int> ReferenceAt(const std::vector<PdfToken>& tokens, std::size_t at);

// Where the value starting at `at` ends (one past its last token): a whole
// array or dictionary, a reference, or one token.
std::size_t ValueEnd(const std::vector<PdfToken>& tokens, std::size_t at);

// The value of `key` in the dictionary whose "<<" is at `at`, as a range of
// tokens; nothing when the dictionary has no such key.
struct TokenRange {
    std::size_t begin;
    std::size_t end;
};
std::optional<TokenRange> DictionaryValue(const std::vector<PdfToken>& tokens, std::size_t at,
                                          std::string_view key);
// Every key of that dictionary, in order.
std::vector<std::string_view> DictionaryKeys(const std::vector<PdfToken>& tokens, std::size_t at);
