// SPDX-License-Identifier: AGPL-3.0-or-later
#include "text/file_text_encoding.h"

#include <cstdint>

namespace {

// Converts the bytes of a text file to UTF-8 and back, with the leading mark deciding the form.
// Decoding drops the mark and encoding puts it back, so the encoding returned by the first is what
// the second needs. Only the UTF-16 forms are converted, character by character; the other two
// copy their bytes without checking them.
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigMark = "\xFE\xFF";
constexpr char32_t kReplacement = 0xFFFD;

// Picks the length by range: U+20AC takes three bytes, E2 82 AC. Surrogates are not checked here;
// the UTF-16 reader replaces them first.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool IsHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit < 0xDC00;
}

bool IsLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit < 0xE000;
}

std::string Utf8FromUtf16(std::string_view bytes, bool bigEndian) {
    const auto unitAt = [&](std::size_t i) -> char32_t {
        // Through unsigned char, so bytes from 0x80 up don't turn negative before the shift.
        const auto first = static_cast<unsigned char>(bytes[2 * i]);
        const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
        return bigEndian ? (first << 8) | second : (second << 8) | first;
    };
    const std::size_t units = bytes.size() / 2;
    std::string out;
    for (std::size_t i = 0; i < units; ++i) {
        const char32_t unit = unitAt(i);
        // The bound is tested before the next unit is read, so a high surrogate at the end counts
        // as lone.
        if (IsHighSurrogate(unit) && i + 1 < units && IsLowSurrogate(unitAt(i + 1))) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
            AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (unitAt(i + 1) - 0xDC00));
            ++i;
        } else {
            // Uses up this unit only; the one after it is read on its own.
            AppendUtf8(out, IsHighSurrogate(unit) || IsLowSurrogate(unit) ? kReplacement : unit);
        }
    }
    // The division above left an odd last byte out of the loop.
    if (bytes.size() % 2 != 0) AppendUtf8(out, kReplacement);
    return out;
}

// The next character of UTF-8 text; a broken sequence gives U+FFFD for its
// first byte.
char32_t NextCharacter(std::string_view text, std::size_t& at) {
    // Steps past the lead at once, so every early return moves on by one byte and the caller's
    // loop ends. `at` must be inside the text.
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80) return lead;
    const int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    // Covers a stray continuation byte and a sequence cut off by the end, before the loop reads
    // further.
    if (more < 0 || at + static_cast<std::size_t>(more) > text.size()) return kReplacement;
    // Keeps the lead's payload: five bits for one more byte, four for two, three for three.
    char32_t c = lead & (0x3F >> more);
    for (int i = 0; i < more; ++i) {
        const auto next = static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)]);
        // `at` still points just after the lead, so the following bytes are decoded afresh.
        if ((next & 0xC0) != 0x80) return kReplacement;
        c = (c << 6) | (next & 0x3F);
    }
    at += static_cast<std::size_t>(more);
    return c;
}

// Takes a unit below 0x10000; larger characters must be split first.
void AppendUnit(std::string& out, char32_t unit, bool bigEndian) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    out += bigEndian ? high : low;
    out += bigEndian ? low : high;
}

std::string Utf16FromUtf8(std::string_view utf8, bool bigEndian) {
    std::string out;
    for (std::size_t at = 0; at < utf8.size();) {
        const char32_t c = NextCharacter(utf8, at);
        if (c >= 0x10000) {
            // U+1F600 less 0x10000 is 0xF600: the top bits give D83D, the low ten DE00.
            AppendUnit(out, 0xD800 + ((c - 0x10000) >> 10), bigEndian);
            AppendUnit(out, 0xDC00 + ((c - 0x10000) & 0x3FF), bigEndian);
        } else {
            AppendUnit(out, c, bigEndian);
        }
    }
    return out;
}

}  // namespace

// No mark is the start of another, so the order of these tests is free.
DecodedFileText DecodeFileText(std::string_view bytes) {
    if (bytes.starts_with(kUtf8Mark))
        return {std::string(bytes.substr(kUtf8Mark.size())), FileTextEncoding::Utf8WithMark};
    if (bytes.starts_with(kUtf16LittleMark))
        return {Utf8FromUtf16(bytes.substr(kUtf16LittleMark.size()), false),
                FileTextEncoding::Utf16LittleEndian};
    if (bytes.starts_with(kUtf16BigMark))
        return {Utf8FromUtf16(bytes.substr(kUtf16BigMark.size()), true),
                FileTextEncoding::Utf16BigEndian};
    return {std::string(bytes), FileTextEncoding::Plain};
}

std::string EncodeFileText(std::string_view utf8, FileTextEncoding encoding) {
    switch (encoding) {
        case FileTextEncoding::Plain:
            return std::string(utf8);
        case FileTextEncoding::Utf8WithMark:
            return std::string(kUtf8Mark) + std::string(utf8);
        case FileTextEncoding::Utf16LittleEndian:
            return std::string(kUtf16LittleMark) + Utf16FromUtf8(utf8, false);
        case FileTextEncoding::Utf16BigEndian:
            return std::string(kUtf16BigMark) + Utf16FromUtf8(utf8, true);
    }
    // Reached only by a value outside the four names.
    return std::string(utf8);
}
