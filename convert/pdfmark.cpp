// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/pdfmark.h"

#include <algorithm>
#include <cstdint>

#include "convert/hex_text.h"
#include "convert/text_decoding.h"

namespace {

constexpr const char* kProductName = "Scrivanto";
constexpr const char* kVendorAddress = "http://" SCRIVANTO_VENDOR_HOST;

bool IsAscii(const std::string& text) {
    // Where char is signed, a byte such as 0xC3 is negative and would pass the comparison without
    // the cast.
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string Entry(const char* key, const std::string& value) {
    return std::string("/") + key + " " + PdfTextString(value) + "\n";
}

}  // namespace

std::string PdfTextString(const std::string& utf8) {
    if (IsAscii(utf8)) {
        std::string literal = "(";
        for (const char c : utf8) {
            // The title a(b) becomes (a\(b\)), so no parenthesis in the text can end the string
            // early.
            if (c == '\\' || c == '(' || c == ')') literal += '\\';
            literal += c;
        }
        return literal + ")";
    }
    std::string hex = "<FEFF";
    for (const char32_t cp : DecodeUtf8(utf8)) {
        if (cp >= 0x10000) {
            // Code points above the 16-bit range need a surrogate pair. For U+1F600, v is 0xF600:
            // its upper bits, 0x3D, give D83D and its low ten bits, 0x200, give DE00.
            const char32_t v = cp - 0x10000;
            AppendHex(hex, 0xD800 + (v >> 10), 4);
            AppendHex(hex, 0xDC00 + (v & 0x3FF), 4);
        } else {
            AppendHex(hex, cp, 4);
        }
    }
    return hex + ">";
}

std::string BuildPdfmarkProgram(const ConversionSettings& s, const std::string& jobTitle) {
    // Where the interpreter has no pdfmark, the name is defined as cleartomark, which drops
    // everything down to the mark, so the program runs without an error or an effect. The pop
    // removes the dictionary that `where` leaves when it finds the name.
    std::string program =
        "/pdfmark where\n"
        "{pop} {userdict /pdfmark /cleartomark load put} ifelse\n";
    // The bracket pushes the mark that the closing pdfmark consumes, so every entry must come
    // between the two. Title is written even when both sources are empty, whereas the next three
    // are left out when empty.
    program += "[ " + Entry("Title", s.PDFTitle.empty() ? jobTitle : s.PDFTitle);
    if (!s.PDFAuthor.empty()) program += Entry("Author", s.PDFAuthor);
    if (!s.PDFSubject.empty()) program += Entry("Subject", s.PDFSubject);
    if (!s.PDFKeywords.empty()) program += Entry("Keywords", s.PDFKeywords);
    program += Entry("Creator", kProductName);
    program += Entry("Producer", std::string(kProductName) + " " + kVendorAddress);
    program += "/DOCINFO pdfmark\n%%EOF\n";
    return program;
}
