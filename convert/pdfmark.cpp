// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/pdfmark.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

constexpr const char* kProductName = "Scrivanto";
constexpr const char* kVendorAddress = "http://" SCRIVANTO_VENDOR_HOST;

bool IsAscii(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Decodes UTF-8; a byte that does not start a valid sequence stands for
// itself (Latin-1), so text in another encoding still comes through readable.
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
        out.push_back(valid ? cp : lead);
        i += valid ? extra + 1 : 1;
    }
    return out;
}

void AppendHex16(std::string& out, uint16_t unit) {
    static const char kDigits[] = "0123456789ABCDEF";
    for (int shift = 12; shift >= 0; shift -= 4) out += kDigits[(unit >> shift) & 0xF];
}

std::string Entry(const char* key, const std::string& value) {
    return std::string("/") + key + " " + PdfTextString(value) + "\n";
}

}  // namespace

std::string PdfTextString(const std::string& utf8) {
    if (IsAscii(utf8)) {
        std::string literal = "(";
        for (const char c : utf8) {
            if (c == '\\' || c == '(' || c == ')') literal += '\\';
            literal += c;
        }
        return literal + ")";
    }
    std::string hex = "<FEFF";
    for (const char32_t cp : DecodeUtf8(utf8)) {
        if (cp >= 0x10000) {
            const char32_t v = cp - 0x10000;
            AppendHex16(hex, static_cast<uint16_t>(0xD800 + (v >> 10)));
            AppendHex16(hex, static_cast<uint16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            AppendHex16(hex, static_cast<uint16_t>(cp));
        }
    }
    return hex + ">";
}

std::string BuildPdfmarkProgram(const ConversionSettings& s, const std::string& cleanedJobTitle) {
    std::string program =
        "/pdfmark where\n"
        "{pop} {userdict /pdfmark /cleartomark load put} ifelse\n";
    program += "[ " + Entry("Title", s.PDFTitle.empty() ? cleanedJobTitle : s.PDFTitle);
    if (!s.PDFAuthor.empty()) program += Entry("Author", s.PDFAuthor);
    if (!s.PDFSubject.empty()) program += Entry("Subject", s.PDFSubject);
    if (!s.PDFKeywords.empty()) program += Entry("Keywords", s.PDFKeywords);
    program += Entry("Creator", kProductName);
    program += Entry("Producer", std::string(kProductName) + " " + kVendorAddress);
    program += "/DOCINFO pdfmark\n%%EOF\n";
    return program;
}
