// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ansi_text.h"

namespace kestrum {

// Scans from the start, since only that tells a trail byte from a character of its own; with 0x83
// as lead byte, the text 0x83 0x5C yields nothing.
std::optional<std::size_t> FindLastBackslash(const std::string& text,
                                             const std::function<bool(char)>& isLeadByte) {
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isLeadByte(text[i]) && i + 1 < text.size()) {
            ++i;  // skip the trail byte
        } else if (text[i] == '\\') {
            found = i;
        }
    }
    return found;
}

}  // namespace kestrum
