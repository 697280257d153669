// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string_view>

// `text` without any of `blanks` at either end; what lies between stays.
std::string_view Trimmed(std::string_view text, std::string_view blanks);
