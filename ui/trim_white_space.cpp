// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ui/trim_white_space.h"

#include "text/trimmed_text.h"

// Returns its own string, built from what Trimmed leaves of the text.
std::string TrimWhiteSpace(const std::string& text) {
    return std::string(Trimmed(text, " \t\r\n\v\f"));
}
