// SPDX-License-Identifier: AGPL-3.0-or-later
#include "text/markup_text.h"

// Reads the input once and appends to a separate string, so the "&" of an added entity is not
// escaped again.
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
                // Quotes pass unchanged, as character data allows them.
                escaped += c;
        }
    }
    return escaped;
}
