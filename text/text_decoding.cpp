// SPDX-License-Identifier: AGPL-3.0-or-later
#include "text/text_decoding.h"

namespace {

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
        return;
    }
    const int extra = cp < 0x800 ? 1 : cp < 0x10000 ? 2 : 3;
    static constexpr unsigned char kLeadMarks[] = {0, 0xC0, 0xE0, 0xF0};
    out += static_cast<char>(kLeadMarks[extra] | (cp >> (6 * extra)));
    for (int k = extra - 1; k >= 0; --k) out += static_cast<char>(0x80 | ((cp >> (6 * k)) & 0x3F));
}

// A byte that is no UTF-8 is read as Windows-1252, which the job's text most
// likely was when it is not UTF-8: Latin-1 above 0x9F, printable characters
// (euro sign, curly quotes) where Latin-1 has invisible control codes, and the
// replacement character for the five bytes the code page leaves undefined.
char32_t Windows1252(unsigned char byte) {
    static constexpr char32_t kFrom0x80[32] = {
        0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
    return byte >= 0x80 && byte < 0xA0 ? kFrom0x80[byte - 0x80] : byte;
}

}  // namespace

std::vector<char32_t> DecodeUtf8(const std::string& text) {
    static constexpr char32_t kSmallestOfLength[] = {0, 0x80, 0x800, 0x10000};
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        char32_t cp = extra ? lead & (0x3F >> extra) : lead;
        bool valid = lead < 0x80 || (lead >= 0xC0 && lead < 0xF5 && i + extra < text.size());
        for (int k = 1; valid && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            cp = (cp << 6) | (next & 0x3F);
        }
        valid = valid && cp >= kSmallestOfLength[extra] && cp <= 0x10FFFF &&
                !(cp >= 0xD800 && cp <= 0xDFFF);
        out.push_back(valid ? cp : Windows1252(lead));
        i += valid ? extra + 1 : 1;
    }
    return out;
}

std::string ReadableUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char32_t cp : DecodeUtf8(text)) AppendUtf8(out, cp);
    return out;
}
