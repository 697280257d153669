// SPDX-License-Identifier: AGPL-3.0-or-later
#include "platform/posix/saved_notice.h"

namespace {

// The markup the notification services read is a small subset of XML: an
// ampersand or an angle bracket would start an entity or a tag.
std::string EscapeMarkup(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

}  // namespace

SavedNotice SavedNoticeTexts(const std::string& pdfPath) {
    return {"PDF saved", EscapeMarkup("The PDF was saved as " + pdfPath)};
}
