// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>

// Removes space, tab, CR, LF, vertical tab and form feed from both ends;
// white space inside the text stays.
std::string TrimWhiteSpace(const std::string& text);
