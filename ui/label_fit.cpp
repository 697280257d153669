// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ui/label_fit.h"

#include <algorithm>

namespace {

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

int NeededWidth(const std::string& text, const TextMeasure& measure) {
    int widest = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        // After the last line break `end` is npos and the count is huge; substr then stops at the
        // text's end. Empty text is measured once.
        widest = std::max(widest, measure(text.substr(start, end - start)));
        if (end == std::string::npos) return widest;
        start = end + 1;
    }
}

bool TextIsCut(int neededWidth, int labelWidth) {
    return neededWidth > labelWidth;
}

std::string CutWithEllipsis(const std::string& text, int labelWidth, const TextMeasure& measure) {
    if (!TextIsCut(measure(text), labelWidth)) return text;
    std::size_t length = text.size();
    while (length > 0) {
        // Drops one whole character: after stepping back a byte, it goes on while the first
        // dropped byte is a UTF-8 continuation byte.
        do {
            --length;
        } while (length > 0 && IsContinuationByte(text[length]));
        std::string candidate = text.substr(0, length) + "...";
        if (measure(candidate) <= labelWidth) return candidate;
    }
    // Returned even when the label is narrower than the dots themselves.
    return "...";
}
