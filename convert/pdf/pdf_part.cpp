// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/pdf/pdf_part.h"

#include <qpdf/QUtil.hh>

#include <algorithm>
#include <charconv>
#include <functional>
#include <stdexcept>

#include "convert/pdf/pdf_tokens.h"

namespace {

using Kind = PdfToken::Kind;

[[noreturn]] void Refuse(const std::string& why) {
    throw std::runtime_error(why);
}

// Words of the cross-reference table, read without building tokens for
// each of its entries.
class Words {
public:
    explicit Words(std::string_view text) : m_text(text) {}
    std::string_view Next() {
        const std::size_t start = m_text.find_first_not_of(" \t\r\n\f", m_pos);
        if (start == std::string_view::npos) return {};
        m_pos = std::min(m_text.find_first_of(" \t\r\n\f", start), m_text.size());
        return m_text.substr(start, m_pos - start);
    }
    std::uint64_t Number() {
        const std::string_view word = Next();
        std::uint64_t value = 0;
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (error != std::errc() || end != word.data() + word.size() || word.empty())
            Refuse("its cross-reference table is damaged");
        return value;
    }
    std::string_view Peek() const { return Words(*this).Next(); }
    std::string_view Rest() const { return m_text.substr(m_pos); }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
};

std::string TokensText(const std::vector<PdfToken>& tokens, TokenRange range) {
    if (range.begin >= range.end) return {};
    const PdfToken& first = tokens[range.begin];
    const PdfToken& last = tokens[range.end - 1];
    return std::string(
        first.text.data(),
        static_cast<std::size_t>(last.text.data() + last.text.size() - first.text.data()));
}

std::optional<int> ReferenceValue(const std::vector<PdfToken>& tokens,
                                  const std::optional<TokenRange>& value) {
    if (!value) return std::nullopt;
    return ReferenceAt(tokens, value->begin);
}

// What makes a stream's dictionary the same as another's: its entries
// without the length, which one part writes directly and another as an
// object of its own.
std::string DictionaryIdentity(const std::vector<PdfToken>& tokens) {
    const auto length = DictionaryValue(tokens, 0, "/Length");
    std::string identity;
    for (std::size_t at = 0; at < tokens.size(); ++at) {
        if (length && at + 1 == length->begin) {
            at = length->end - 1;
            continue;
        }
        identity += tokens[at].text;
        identity += ' ';
    }
    return identity;
}

}  // namespace

PdfObjectText SplitObject(const std::string& region, int number) {
    const auto tokens = ReadPdfTokens(region, "stream");
    if (!tokens || tokens->size() < 5 || !(*tokens)[0].IsInteger() ||
        (*tokens)[0].Integer() != number || !(*tokens)[1].IsInteger() ||
        !(*tokens)[2].Is(Kind::Keyword, "obj"))
        Refuse("object " + std::to_string(number) + " is not where its table says");
    std::size_t end = 3;
    while (end < tokens->size() && !(*tokens)[end].Is(Kind::Keyword, "endobj") &&
           !(*tokens)[end].Is(Kind::Keyword, "stream"))
        ++end;
    if (end == 3 || end == tokens->size())
        Refuse("object " + std::to_string(number) + " does not end");
    const std::size_t valueStart = (*tokens)[3].offset;
    PdfObjectText text;
    text.value = std::string_view(region).substr(valueStart, (*tokens)[end].offset - valueStart);
    if ((*tokens)[end].text == "stream") {
        const std::size_t streamStart = (*tokens)[end].offset;
        const std::size_t endStream = region.rfind("endstream");
        if (endStream == std::string::npos || endStream < streamStart)
            Refuse("the stream of object " + std::to_string(number) + " does not end");
        text.stream = std::string_view(region).substr(streamStart, endStream + 9 - streamStart);
    }
    return text;
}

PdfPart::PdfPart(const std::string& path) : m_file(QUtil::safe_fopen(path.c_str(), "rb")) {
    std::setvbuf(m_file.Get(), nullptr, _IOFBF, 1 << 20);
    ReadCrossReferences();
    ScanObjects();
    FindPages();
}

std::string PdfPart::ReadAt(std::uint64_t offset, std::size_t length) {
    QUtil::seek(m_file.Get(), static_cast<qpdf_offset_t>(offset), SEEK_SET);
    std::string bytes(length, '\0');
    bytes.resize(std::fread(bytes.data(), 1, length, m_file.Get()));
    return bytes;
}

void PdfPart::ReadCrossReferences() {
    const std::string header = ReadAt(0, 16);
    if (!header.starts_with("%PDF-")) Refuse("it does not start as a PDF");
    m_version = header.substr(5, header.find_first_of(" \t\r\n%", 5) - 5);

    QUtil::seek(m_file.Get(), 0, SEEK_END);
    const auto size = static_cast<std::uint64_t>(QUtil::tell(m_file.Get()));
    const std::uint64_t tailStart = size - std::min<std::uint64_t>(size, 1024);
    const std::string tail = ReadAt(tailStart, static_cast<std::size_t>(size - tailStart));
    const std::size_t startXref = tail.rfind("startxref");
    if (startXref == std::string::npos) Refuse("it has no cross-reference table");
    Words where(std::string_view(tail).substr(startXref + 9));
    m_crossReferenceOffset = where.Number();
    if (m_crossReferenceOffset >= size) Refuse("its cross-reference table lies outside it");

    const std::string table =
        ReadAt(m_crossReferenceOffset, static_cast<std::size_t>(size - m_crossReferenceOffset));
    Words words(table);
    if (words.Next() != "xref") Refuse("its cross-references are not a plain table");
    while (words.Peek() != "trailer") {
        if (words.Peek().empty()) Refuse("its cross-reference table has no trailer");
        const std::uint64_t first = words.Number();
        const std::uint64_t count = words.Number();
        if (first + count > 10'000'000) Refuse("its cross-reference table is damaged");
        if (m_objects.size() < first + count) m_objects.resize(first + count);
        for (std::uint64_t entry = first; entry < first + count; ++entry) {
            const std::uint64_t offset = words.Number();
            words.Number();  // the generation: every object is copied as generation 0
            const std::string_view type = words.Next();
            if (type == "n")
                m_objects[entry].offset = offset;
            else if (type != "f")
                Refuse("its cross-reference table is damaged");
        }
    }
    words.Next();  // "trailer"
    ReadTrailer(words.Rest());
}

void PdfPart::ReadTrailer(std::string_view trailer) {
    const auto tokens = ReadPdfTokens(trailer, "startxref");
    if (!tokens || tokens->empty() || (*tokens)[0].kind != Kind::DictOpen)
        Refuse("its trailer is damaged");
    for (const std::string_view key : DictionaryKeys(*tokens, 0))
        if (key == "/Prev" || key == "/XRefStm" || key == "/Encrypt")
            Refuse("it was changed after it was written, or it is encrypted");
    const std::optional<int> root = ReferenceValue(*tokens, DictionaryValue(*tokens, 0, "/Root"));
    if (!root) Refuse("it has no catalog");
    m_root = *root;
    m_info = ReferenceValue(*tokens, DictionaryValue(*tokens, 0, "/Info"));
    if (const auto id = DictionaryValue(*tokens, 0, "/ID")) m_idText = TokensText(*tokens, *id);
}

void PdfPart::ScanObjects() {
    std::vector<int> byOffset;
    for (int number = 0; number < ObjectCount(); ++number)
        if (m_objects[static_cast<std::size_t>(number)].offset > 0) byOffset.push_back(number);
    std::ranges::sort(byOffset, {}, [this](int number) { return Object(number).offset; });
    for (std::size_t at = 0; at < byOffset.size(); ++at) {
        PdfPartObject& object = m_objects[static_cast<std::size_t>(byOffset[at])];
        object.end =
            at + 1 < byOffset.size() ? Object(byOffset[at + 1]).offset : m_crossReferenceOffset;
        if (object.end <= object.offset) Refuse("two of its objects overlap");
    }
    // The objects lie one after the other, so they are read in one sweep.
    if (!byOffset.empty())
        QUtil::seek(m_file.Get(), static_cast<qpdf_offset_t>(Object(byOffset[0]).offset), SEEK_SET);
    std::string region;
    for (const int number : byOffset) {
        const PdfPartObject& object = Object(number);
        region.resize(static_cast<std::size_t>(object.end - object.offset));
        if (std::fread(region.data(), 1, region.size(), m_file.Get()) != region.size())
            Refuse("it ends inside object " + std::to_string(number));
        Scan(number, region);
    }
}

void PdfPart::Scan(int number, const std::string& region) {
    const PdfObjectText text = SplitObject(region, number);
    const auto tokens = ReadPdfTokens(text.value);
    if (!tokens) Refuse("object " + std::to_string(number) + " is damaged");
    PdfPartObject& object = m_objects[static_cast<std::size_t>(number)];
    object.firstReference = static_cast<std::uint32_t>(m_references.size());
    for (std::size_t at = 0; at < tokens->size(); ++at) {
        if (const std::optional<int> reference = ReferenceAt(*tokens, at)) {
            m_references.push_back(*reference);
            at += 2;
        }
    }
    object.references = static_cast<std::uint32_t>(m_references.size()) - object.firstReference;
    const bool dictionary = !tokens->empty() && (*tokens)[0].kind == Kind::DictOpen;
    if (!dictionary) return;

    if (const auto type = DictionaryValue(*tokens, 0, "/Type")) {
        const std::string_view name = (*tokens)[type->begin].text;
        if (name == "/Pages") object.type = PdfPartObject::Type::Pages;
        if (name == "/Page") object.type = PdfPartObject::Type::Page;
    }
    if (number == m_root)
        m_catalogPages = ReferenceValue(*tokens, DictionaryValue(*tokens, 0, "/Pages"));
    if (object.type == PdfPartObject::Type::Pages) {
        std::vector<int>& kids = m_kids[number];
        if (const auto list = DictionaryValue(*tokens, 0, "/Kids"))
            for (std::size_t at = list->begin; at < list->end; ++at)
                if (const std::optional<int> kid = ReferenceAt(*tokens, at)) kids.push_back(*kid);
        for (const std::string_view key : DictionaryKeys(*tokens, 0))
            if (key != "/Type" && key != "/Kids" && key != "/Count" && key != "/Parent")
                m_handsDown.insert(number);
    }
    if (text.stream.empty()) return;

    // A stream is shared only when its length is all it refers to: then
    // two streams with the same dictionary and bytes are one and the same.
    const auto length = DictionaryValue(*tokens, 0, "/Length");
    const bool lengthIsReference = length && ReferenceAt(*tokens, length->begin);
    object.sharable = object.references == (lengthIsReference ? 1u : 0u);
    if (!object.sharable) return;
    object.contentHash =
        static_cast<std::uint32_t>(std::hash<std::string>{}(DictionaryIdentity(*tokens)) ^
                                   (std::hash<std::string_view>{}(text.stream) * 31));
}

void PdfPart::FindPages() {
    if (!m_catalogPages) Refuse("its catalog has no pages");
    m_pagesRoot = *m_catalogPages;
    const auto kids = m_kids.find(m_pagesRoot);
    if (kids == m_kids.end() || m_handsDown.contains(m_pagesRoot))
        Refuse("its page tree is not the plain one this join copies");
    for (const int kid : kids->second)
        if (kid <= 0 || kid >= ObjectCount() || Object(kid).type != PdfPartObject::Type::Page)
            Refuse("its page tree is not the plain one this join copies");
    m_pages = kids->second;
}

const PdfPartObject& PdfPart::Object(int number) const {
    return m_objects.at(static_cast<std::size_t>(number));
}

std::vector<int> PdfPart::References(int number) const {
    const PdfPartObject& object = Object(number);
    const auto first = m_references.begin() + object.firstReference;
    return {first, first + object.references};
}

std::string PdfPart::Region(int number) {
    const PdfPartObject& object = Object(number);
    return ReadAt(object.offset, static_cast<std::size_t>(object.end - object.offset));
}

bool SameStream(PdfPart& first, int firstNumber, PdfPart& second, int secondNumber) {
    const std::string firstRegion = first.Region(firstNumber);
    const std::string secondRegion = second.Region(secondNumber);
    const PdfObjectText a = SplitObject(firstRegion, firstNumber);
    const PdfObjectText b = SplitObject(secondRegion, secondNumber);
    if (a.stream != b.stream) return false;
    const auto aTokens = ReadPdfTokens(a.value);
    const auto bTokens = ReadPdfTokens(b.value);
    return aTokens && bTokens && DictionaryIdentity(*aTokens) == DictionaryIdentity(*bTokens);
}
