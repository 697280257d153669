// SPDX-License-Identifier: AGPL-3.0-or-later
#include "text/ini_text.h"

#include "text/trimmed_text.h"

#include <algorithm>
#include <initializer_list>
#include <limits>

namespace {

// Splits INI text into lines that keep their own endings, so joining them gives the same bytes
// back. A lookup finds a section's range of lines, then the key in it, and parses the lines anew
// each time; writing uses the same search, so it changes the line that reading finds. Values are
// returned as views into the stored lines and must not be used after SetValue. The free functions
// then turn such a raw value into text or a number.
constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Folds A to Z only, without the locale; other bytes must match exactly.
bool SameName(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

std::optional<std::string_view> SectionName(std::string_view line) {
    line = Trimmed(line, kBlanks);
    if (!line.starts_with('[')) return std::nullopt;
    line.remove_prefix(1);
    // Text after the bracket is ignored, and a missing "]" takes the rest of the line: "[main"
    // reads as "main".
    return Trimmed(line.substr(0, line.find(']')), kBlanks);
}

struct KeyLine {
    std::string_view key;
    std::string_view value;
};

// Splits at the first "=": "a = b=c" gives key "a" and value " b=c", blanks kept. A line without
// "=" or with nothing before it is no key.
std::optional<KeyLine> KeyOf(std::string_view line) {
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    const std::string_view key = Trimmed(line.substr(0, equals), kBlanks);
    if (key.empty()) return std::nullopt;
    return KeyLine{key, line.substr(equals + 1)};
}

std::string Joined(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (std::string_view part : parts) text.append(part);
    return text;
}

std::string SingleLine(std::string_view value) {
    std::string line(value);
    std::ranges::replace(line, '\r', ' ');
    std::ranges::replace(line, '\n', ' ');
    return line;
}

}  // namespace

// Text that ends in a line break gets no extra empty line, and empty text has no lines.
IniText::IniText(std::string_view content) {
    while (!content.empty()) {
        const auto newline = content.find('\n');
        Line line;
        if (newline == std::string_view::npos) {
            line.text = content;
            content = {};
        } else {
            line.text = content.substr(0, newline);
            line.ending = '\n';
            content.remove_prefix(newline + 1);
            // Only a "\r" right before the "\n" belongs to the ending; others stay in the text.
            if (line.text.ends_with('\r')) {
                line.text.pop_back();
                line.ending = "\r\n";
            }
        }
        m_lines.push_back(std::move(line));
    }
    const auto terminated =
        std::ranges::find_if(m_lines, [](const Line& l) { return !l.ending.empty(); });
    // Added lines take the ending of the first terminated line; without one, "\n" stays.
    if (terminated != m_lines.end()) m_newline = terminated->ending;
}

std::optional<std::string_view> IniText::SectionAt(std::size_t line) const {
    std::string_view text = m_lines[line].text;
    // A mark before the first header would hide its "[". The stored line keeps the mark.
    if (line == 0 && text.starts_with(kUtf8ByteOrderMark))
        text.remove_prefix(kUtf8ByteOrderMark.size());
    return SectionName(text);
}

std::optional<IniText::Span> IniText::FindSection(std::string_view section) const {
    std::optional<Span> span;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const auto name = SectionAt(i);
        if (!name) continue;
        if (span) {
            span->end = i;
            return span;
        }
        // Runs to the end of the file unless a later header shortens it.
        if (SameName(*name, section)) span = Span{i + 1, m_lines.size()};
    }
    return span;
}

std::optional<std::size_t> IniText::FindKey(Span span, std::string_view key) const {
    for (std::size_t i = span.first; i < span.end; ++i) {
        const auto line = KeyOf(m_lines[i].text);
        if (line && SameName(line->key, key)) return i;
    }
    return std::nullopt;
}

std::optional<std::string_view> IniText::ValueIn(Span span, std::string_view key) const {
    const auto index = FindKey(span, key);
    if (!index) return std::nullopt;
    // Parsing cannot fail here, as FindKey returns only lines that parsed.
    return KeyOf(m_lines[*index].text)->value;
}

std::optional<std::string_view> IniText::RawValue(std::string_view section,
                                                  std::string_view key) const {
    const auto span = FindSection(section);
    if (!span) return std::nullopt;
    return ValueIn(*span, key);
}

std::optional<std::string_view> IniText::RawValue(std::string_view key) const {
    // Stops at the first header; without one the whole file is searched.
    std::size_t end = 0;
    while (end < m_lines.size() && !SectionAt(end)) ++end;
    return ValueIn(Span{0, end}, key);
}

void IniText::InsertLine(std::size_t at, std::string text) {
    // Without this the new text would run on from an unterminated last line.
    if (at > 0 && m_lines[at - 1].ending.empty()) m_lines[at - 1].ending = m_newline;
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at),
                   Line{std::move(text), m_newline});
}

void IniText::SetValue(std::string_view section, std::string_view key, std::string_view value) {
    // A copy, so `value` may itself be a view into a line that changes below.
    const std::string safeValue = SingleLine(value);
    const auto span = FindSection(section);
    if (!span) {
        InsertLine(m_lines.size(), Joined({"[", section, "]"}));
        InsertLine(m_lines.size(), Joined({key, "=", safeValue}));
        return;
    }
    if (const auto index = FindKey(*span, key)) {
        // Keeps the file's spelling of the key but not the blanks around it: "Name = x" becomes
        // "Name=y". The new text is complete before it replaces the line that the key points into.
        m_lines[*index].text = Joined({KeyOf(m_lines[*index].text)->key, "=", safeValue});
        return;
    }
    // After the section's last non-blank line, so blank lines that separate
    // it from the next section stay below the new key.
    std::size_t at = span->end;
    while (at > span->first && Trimmed(m_lines[at - 1].text, kBlanks).empty()) --at;
    // In a section with only blank lines this is right below the header.
    InsertLine(at, Joined({key, "=", safeValue}));
}

std::string IniText::Content() const {
    std::string content;
    for (const Line& line : m_lines) content.append(line.text).append(line.ending);
    return content;
}

namespace {

// Takes off one matching pair, and blanks inside it stay. The size test keeps a single quote
// character from counting as both ends.
std::string_view Unquoted(std::string_view raw) {
    std::string_view value = Trimmed(raw, kBlanks);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return value;
}

bool IsUtf8Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

std::string QuotedForReading(std::string_view value) {
    // Unquoted only ever shortens, so equal sizes mean nothing was lost. A value "a" with its own
    // quotes gets a second pair, and reading removes just that one.
    if (Unquoted(value).size() == value.size()) return std::string(value);
    return Joined({"\"", value, "\""});
}

std::string CutToBuffer(std::string text, std::size_t bufferSize) {
    // A size of 0 would wrap around in the subtraction.
    const std::size_t limit = bufferSize == 0 ? 0 : bufferSize - 1;
    if (text.size() <= limit) return text;
    // A UTF-8 sequence has at most three continuation bytes; looking no
    // further keeps texts in other encodings from shrinking more.
    std::size_t cut = limit;
    while (cut > 0 && limit - cut < 3 && IsUtf8Continuation(text[cut])) --cut;
    // Still a continuation byte after the steps back, so this is no UTF-8 and the cut goes to the
    // full limit. For "a" and a three-byte character in a buffer of 3, the loop goes from 2 to 1
    // and leaves "a".
    if (IsUtf8Continuation(text[cut])) cut = limit;
    text.resize(cut);
    return text;
}

std::string ProfileText(std::string_view raw, std::size_t bufferSize) {
    return CutToBuffer(std::string(Unquoted(raw)), bufferSize);
}

int32_t ProfileInteger(std::string_view raw, int32_t fallback) {
    std::string_view text = Unquoted(raw);
    const bool negative = text.starts_with('-');
    if (negative) text.remove_prefix(1);
    // A plus sign also gives the fallback, while "12abc" gives 12.
    if (text.empty() || text.front() < '0' || text.front() > '9') return fallback;
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    int64_t magnitude = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        // Held at 2147483648 after each digit, so long input cannot overflow. That is the negative
        // limit; the positive one is 1 less and is applied at the end.
        magnitude = std::min<int64_t>(magnitude * 10 + (c - '0'), -kMin);
    }
    return static_cast<int32_t>(negative ? -magnitude : std::min(magnitude, kMax));
}
