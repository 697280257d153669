// SPDX-License-Identifier: AGPL-3.0-or-later
#include "text/trimmed_text.h"

// The result is a view into `text`, not a copy; text of blanks alone gives an empty one.
std::string_view Trimmed(std::string_view text, std::string_view blanks) {
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}
