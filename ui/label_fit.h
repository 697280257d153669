// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <functional>
#include <string>

// Width in pixels of a UTF-8 text on one line, as the label's font draws it.
using TextMeasure = std::function<int(const std::string&)>;

// The width a text needs: its widest line when it holds line breaks.
int NeededWidth(const std::string& text, const TextMeasure& measure);

// A text is cut exactly when it needs more than the label's width; a text
// exactly as wide as the label fits.
bool TextIsCut(int neededWidth, int labelWidth);

// The text as the label paints it: whole when it fits, otherwise its
// longest start (cut between characters) followed by "..." within the width.
std::string CutWithEllipsis(const std::string& text, int labelWidth, const TextMeasure& measure);
