// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/file_naming.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "convert/job/postscript_string.h"
#include "platform/file_system.h"
#include "text/text_decoding.h"
#include "text/trimmed_text.h"

namespace {

constexpr std::string_view kTitleTag = "%%Title: ";
constexpr std::string_view kForbiddenInName = "\\/:*?\"<>|";
constexpr std::string_view kPdfExtension = ".pdf";
// Windows drops blanks and dots at a name's end, a leading dot hides a file
// elsewhere, and a leading blank sorts it apart and is easily mistyped.
constexpr std::string_view kTrimmedFromName = " .";

// Control characters (a decoded "\n", for one) have no place in a name.
bool IsForbiddenInName(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F || kForbiddenInName.find(c) != std::string_view::npos;
}

// Back off to the start of a UTF-8 character so a cut never leaves half of one.
std::size_t CharacterBoundaryAtOrBefore(const std::string& text, std::size_t pos) {
    while (pos > 0 && pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80)
        --pos;
    return pos;
}

// The end of the first UTF-8 character: the shortest cut that keeps something.
std::size_t FirstCharacterEnd(const std::string& text) {
    std::size_t end = std::min<std::size_t>(1, text.size());
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    return end;
}

// Windows opens a device instead of a file for these names, whatever follows
// the first dot, in any case, and with blanks before that dot.
bool IsReservedDeviceName(const std::string& name) {
    static constexpr std::string_view kDevices[] = {
        "CON",  "PRN",       "AUX",       "NUL",       "CONIN$",    "CONOUT$", "COM0",
        "COM1", "COM2",      "COM3",      "COM4",      "COM5",      "COM6",    "COM7",
        "COM8", "COM9",      "COM\u00B9", "COM\u00B2", "COM\u00B3", "LPT0",    "LPT1",
        "LPT2", "LPT3",      "LPT4",      "LPT5",      "LPT6",      "LPT7",    "LPT8",
        "LPT9", "LPT\u00B9", "LPT\u00B2", "LPT\u00B3"};
    std::string base = name.substr(0, name.find('.'));
    base.erase(base.find_last_not_of(' ') + 1);
    return std::any_of(std::begin(kDevices), std::end(kDevices), [&](std::string_view device) {
        return std::equal(
            base.begin(), base.end(), device.begin(), device.end(), [](char a, char b) {
                return static_cast<char>(std::toupper(static_cast<unsigned char>(a))) == b;
            });
    });
}

// The stem cut to `room` bytes, never inside a UTF-8 character and never to
// nothing.
std::string CutStem(std::string stem, std::size_t room) {
    if (stem.size() > room)
        stem.resize(std::max(CharacterBoundaryAtOrBefore(stem, room), FirstCharacterEnd(stem)));
    return stem;
}

// How many bytes a name may have in `folder`: the name limit, and what the
// path limit leaves after the folder.
std::size_t NameRoom(const std::string& folder) {
    const std::size_t pathRoom = kMaxPathBytes > folder.size() ? kMaxPathBytes - folder.size() : 0;
    return std::min(kMaxFileNameBytes, pathRoom);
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

bool HasPdfExtension(const std::string& name) {
    if (name.size() < kPdfExtension.size()) return false;
    return std::equal(name.end() - static_cast<std::ptrdiff_t>(kPdfExtension.size()), name.end(),
                      kPdfExtension.begin(), [](char a, char b) {
                          return std::tolower(static_cast<unsigned char>(a)) == b;
                      });
}

DefaultFileName MakeDefaultFileName(const std::string& title) {
    DefaultFileName result;
    result.documentTitle = ReadableUtf8(DecodePostScriptString(title).value_or(title));
    result.cleanedTitle = result.documentTitle;
    std::erase_if(result.cleanedTitle, IsForbiddenInName);
    result.cleanedTitle = std::string(Trimmed(result.cleanedTitle, kTrimmedFromName));
    result.proposedName = result.cleanedTitle;
    if (!HasPdfExtension(result.cleanedTitle)) result.proposedName += kPdfExtension;
    return result;
}

std::string FitFileNameToFolder(const std::string& name, const std::string& folder, int number) {
    const std::string numbering = number > 1 ? " (" + std::to_string(number) + ")" : "";
    const std::size_t dot = name.rfind('.');
    std::string extension = dot == std::string::npos || dot == 0 ? "" : name.substr(dot);
    const std::size_t room = NameRoom(folder);
    // An "extension" that leaves no room for a name is part of the name.
    if (extension.size() + numbering.size() >= kMaxFileNameBytes) extension.clear();
    std::string stem = name.substr(0, name.size() - extension.size());
    const std::size_t fixed = extension.size() + numbering.size();
    const std::size_t stemRoom = room > fixed ? room - fixed : 0;
    const std::string fitted = CutStem(stem, stemRoom) + numbering + extension;
    // A leading underscore is the smallest change that makes a device a file.
    if (!IsReservedDeviceName(fitted)) return fitted;
    return CutStem("_" + stem, stemRoom) + numbering + extension;
}
