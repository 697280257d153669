// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/pdf/pdfmark.h"

#include <algorithm>
#include <cstdint>

#include "settings/security_choice.h"
#include "text/hex_text.h"
#include "text/text_decoding.h"

namespace {

constexpr const char* kProductName = "Scrivanto";
constexpr const char* kVendorAddress = "http://" SCRIVANTO_VENDOR_HOST;

bool IsAscii(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string Entry(const std::string& key, const std::string& value) {
    return "/" + key + " " + PdfTextString(value) + "\n";
}

}  // namespace

std::string PostScriptLiteral(const std::string& bytes) {
    std::string literal = "(";
    for (const char c : bytes) {
        if (c == '\\' || c == '(' || c == ')') literal += '\\';
        literal += c;
    }
    return literal + ")";
}

std::string PdfTextString(const std::string& utf8) {
    if (IsAscii(utf8)) return PostScriptLiteral(utf8);
    std::string hex = "<FEFF";
    for (const char32_t cp : DecodeUtf8(utf8)) {
        if (cp >= 0x10000) {
            const char32_t v = cp - 0x10000;
            AppendHex(hex, 0xD800 + (v >> 10), 4);
            AppendHex(hex, 0xDC00 + (v & 0x3FF), 4);
        } else {
            AppendHex(hex, cp, 4);
        }
    }
    return hex + ">";
}

namespace {

std::string OutputIntentProgram(const std::string& profilePath) {
    return "[/_objdef {scrivanto_icc} /type /stream /OBJ pdfmark\n"
           "[{scrivanto_icc} << /N 3 >> /PUT pdfmark\n"
           "[{scrivanto_icc} " +
           PostScriptLiteral(profilePath) +
           " (r) file /PUT pdfmark\n"
           "[/_objdef {scrivanto_intent} /type /dict /OBJ pdfmark\n"
           "[{scrivanto_intent} << /Type /OutputIntent /S /GTS_PDFA1 /DestOutputProfile "
           "{scrivanto_icc} /OutputConditionIdentifier (sRGB) /Info (sRGB IEC61966-2.1) >> "
           "/PUT pdfmark\n"
           "[{Catalog} << /OutputIntents [ {scrivanto_intent} ] >> /PUT pdfmark\n";
}

}  // namespace

std::vector<DocumentText> DocumentTexts(const ConversionSettings& s, const std::string& jobTitle) {
    std::vector<DocumentText> texts = {{"Title", s.title.empty() ? jobTitle : s.title}};
    for (const auto& [key, text] :
         {std::pair{"Author", &s.author}, std::pair{"Subject", &s.subject},
          std::pair{"Keywords", &s.keywords}})
        if (!text->empty()) texts.push_back({key, *text});
    return texts;
}

std::string TextPlaceholder(const std::string& key) {
    return "Scrivanto-" + key + "-text";
}

std::string BuildPdfmarkProgram(const ConversionSettings& s, const std::string& jobTitle,
                                const std::string& outputIntentProfile) {
    std::string program =
        "/pdfmark where\n"
        "{pop} {userdict /pdfmark /cleartomark load put} ifelse\n"
        "[ ";
    const bool archive = ChosenCompatibility(s).archive;
    for (const DocumentText& text : DocumentTexts(s, jobTitle))
        program += Entry(text.key, archive ? TextPlaceholder(text.key) : text.text);
    program += Entry("Creator", kProductName);
    program += Entry("Producer", std::string(kProductName) + " " + kVendorAddress);
    program += "/DOCINFO pdfmark\n";
    if (!outputIntentProfile.empty()) program += OutputIntentProgram(outputIntentProfile);
    program += "%%EOF\n";
    return program;
}
