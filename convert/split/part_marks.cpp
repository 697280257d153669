// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/split/part_marks.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "convert/pdf/pdf_tokens.h"

namespace {

// What Ghostscript writes of a page by itself: the page's own size,
// orientation and transparency group, and the boxes its page device names.
constexpr std::array<std::string_view, 9> kPageEntries = {
    "/Type",   "/Parent", "/MediaBox", "/Contents", "/Resources",
    "/Rotate", "/Group",  "/TrimBox",  "/BleedBox",
};
// What a stand-in, an empty page, holds.
constexpr std::array<std::string_view, 5> kStandInEntries = {
    "/Type", "/Parent", "/MediaBox", "/Contents", "/Resources",
};
// The catalog of every part holds these alike: the archive's metadata and
// output intent come from the program every instance runs first.
constexpr std::array<std::string_view, 4> kCatalogEntries = {
    "/Type",
    "/Pages",
    "/Metadata",
    "/OutputIntents",
};
// Each instance writes its own moment.
constexpr std::array<std::string_view, 2> kOwnInformation = {"/CreationDate", "/ModDate"};

struct Dictionary {
    std::string region;  // owns what the tokens point into
    std::vector<PdfToken> tokens;
};

std::optional<Dictionary> ReadDictionary(PdfPart& part, int number) {
    Dictionary dictionary{part.Region(number), {}};
    const PdfObjectText object = SplitObject(dictionary.region, number);
    auto tokens = ReadPdfTokens(object.value);
    if (!tokens || tokens->empty() || tokens->front().kind != PdfToken::Kind::DictOpen)
        return std::nullopt;
    dictionary.tokens = std::move(*tokens);
    return dictionary;
}

template <std::size_t N>
bool KeysWithin(PdfPart& part, int number, const std::array<std::string_view, N>& allowed) {
    const auto dictionary = ReadDictionary(part, number);
    if (!dictionary) return false;
    return std::ranges::all_of(DictionaryKeys(dictionary->tokens, 0), [&](std::string_view key) {
        return std::ranges::find(allowed, key) != allowed.end();
    });
}

std::string ValueText(const Dictionary& dictionary, std::string_view key) {
    const auto range = DictionaryValue(dictionary.tokens, 0, key);
    std::string text;
    for (std::size_t at = range ? range->begin : 0; range && at < range->end; ++at)
        text.append(dictionary.tokens[at].text).push_back(' ');
    return text;
}

// The same document information as the first part's, but for the moment
// each wrote it.
bool SameInformation(PdfPart& first, PdfPart& part) {
    if (!first.Info() || !part.Info()) return first.Info() == part.Info();
    const auto mine = ReadDictionary(part, *part.Info());
    const auto theirs = ReadDictionary(first, *first.Info());
    if (!mine || !theirs) return false;
    std::vector<std::string_view> keys = DictionaryKeys(mine->tokens, 0);
    std::vector<std::string_view> firstKeys = DictionaryKeys(theirs->tokens, 0);
    std::ranges::sort(keys);
    std::ranges::sort(firstKeys);
    if (keys != firstKeys) return false;
    return std::ranges::all_of(keys, [&](std::string_view key) {
        return std::ranges::find(kOwnInformation, key) != kOwnInformation.end() ||
               ValueText(*mine, key) == ValueText(*theirs, key);
    });
}

}  // namespace

bool PartsMarkedOnlyTheirPages(std::vector<PdfPart>& parts, const SplitResult& split) {
    if (parts.empty()) return false;
    try {
        for (std::size_t index = 1; index < parts.size(); ++index) {
            PdfPart& part = parts[index];
            if (!KeysWithin(part, part.Root(), kCatalogEntries) || !SameInformation(parts[0], part))
                return false;
            for (const int page : part.Pages())
                if (!KeysWithin(part, page, kPageEntries)) return false;
        }
        const std::vector<int>& first = parts[0].Pages();
        for (const PartPage& page : split.dealt) {
            if (page.standIn < 0) continue;
            if (page.standIn >= static_cast<int>(first.size())) return false;
            if (!KeysWithin(parts[0], first[static_cast<std::size_t>(page.standIn)],
                            kStandInEntries))
                return false;
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
