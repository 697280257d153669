// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/file_naming.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace {

constexpr std::string_view kTitleTag = "%%Title: ";
constexpr std::string_view kForbiddenInName = "\\/:*?\"<>|";

bool EndsWithPdfIgnoringCase(const std::string& text) {
    if (text.size() < 3) return false;
    return std::equal(text.end() - 3, text.end(), "pdf", [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
}

// Back off to the start of a UTF-8 character so a cut never leaves half of one.
std::size_t CharacterBoundaryAtOrBefore(const std::string& text, std::size_t pos) {
    while (pos > 0 && pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80)
        --pos;
    return pos;
}

}  // namespace

std::string ExtractTitle(const std::string& headText) {
    const std::size_t tag = headText.find(kTitleTag);
    if (tag == std::string::npos) return {};
    const std::size_t lineFeed = headText.find('\n', tag);
    if (lineFeed == std::string::npos) return {};
    const std::size_t begin = tag + kTitleTag.size();
    std::size_t end = lineFeed;
    if (end > begin && headText[end - 1] == '\r') --end;
    return end > begin ? headText.substr(begin, end - begin) : std::string();
}

DefaultFileName MakeDefaultFileName(const std::string& title) {
    DefaultFileName result;
    result.cleanedTitle = title;
    for (const char forbidden : kForbiddenInName) std::erase(result.cleanedTitle, forbidden);
    result.proposedName = result.cleanedTitle;
    if (!EndsWithPdfIgnoringCase(result.cleanedTitle)) result.proposedName += ".pdf";
    return result;
}

std::string FitFileNameToFolder(const std::string& proposedName, const std::string& folder) {
    // The buffer holds the folder, the name and a terminating zero; a single
    // name is limited on its own as well.
    const std::size_t limit =
        std::min(kMaxNameLength, kMaxPathBuffer - 1 - std::min(folder.size(), kMaxPathBuffer - 1));
    if (proposedName.size() <= limit) return proposedName;
    const std::size_t dot = proposedName.rfind('.');
    const std::string extension =
        dot == std::string::npos ? std::string() : proposedName.substr(dot);
    const std::size_t room = limit > extension.size() ? limit - extension.size() : 0;
    const std::string stem = proposedName.substr(0, proposedName.size() - extension.size());
    return stem.substr(0, CharacterBoundaryAtOrBefore(stem, std::min(room, stem.size()))) +
           extension;
}
