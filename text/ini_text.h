// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The text of an INI file, kept line by line so that setting a key changes
// that one line and every other byte stays as it was. Section and key names
// match without regard to ASCII case; the first matching section, and the
// first matching key in it, is the one read and written.
class IniText {
public:
    explicit IniText(std::string_view content = {});

    // The text after the key's "=" as it stands in the file; nothing when
    // the section or the key is missing.
    std::optional<std::string_view> RawValue(std::string_view section, std::string_view key) const;
    // The same for a key above the first section, as in a file of plain
    // "key = value" lines; here too the first line of a key is the one that
    // counts.
    std::optional<std::string_view> RawValue(std::string_view key) const;

    // Rewrites the key's line, or adds the key after the last line of its
    // section, or adds the section at the end. A line break inside the
    // value becomes a space, so a value can never start a line of its own.
    void SetValue(std::string_view section, std::string_view key, std::string_view value);

    std::string Content() const;

private:
    struct Line {
        std::string text;
        std::string ending;  // "\n", "\r\n", or empty for an unterminated last line
    };
    // The lines of a section below its header.
    struct Span {
        std::size_t first;
        std::size_t end;
    };

    std::optional<std::string_view> SectionAt(std::size_t line) const;
    std::optional<Span> FindSection(std::string_view section) const;
    std::optional<std::size_t> FindKey(Span span, std::string_view key) const;
    std::optional<std::string_view> ValueIn(Span span, std::string_view key) const;
    void InsertLine(std::size_t at, std::string text);

    std::vector<Line> m_lines;
    std::string m_newline = "\n";
};

// A value as the profile reader hands it out: blanks around it and one
// pair of enclosing quotes removed, then cut to fit a buffer of
// `bufferSize` characters including the terminating zero.
std::string ProfileText(std::string_view raw, std::size_t bufferSize);

// The text to write for `value` so that ProfileText gives it back whole:
// a value that reading would strip of blanks or quotes is put in quotes.
std::string QuotedForReading(std::string_view value);

// Cuts a text to fit a buffer of `bufferSize` characters including the
// terminating zero, never leaving half of a UTF-8 sequence at the end.
std::string CutToBuffer(std::string text, std::size_t bufferSize);

// A value read as a 32-bit integer: an optional minus and the leading
// decimal digits, saturated at the 32-bit limits; `fallback` when there
// are no digits.
int32_t ProfileInteger(std::string_view raw, int32_t fallback);
