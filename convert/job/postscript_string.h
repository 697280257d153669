// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

// When `text` is one PostScript literal string, "(...)" with blanks around
// it at most, the bytes it stands for: balanced parentheses kept, escapes
// (\n \r \t \b \f \\ \( \) \ddd, a backslash before a line end) decoded.
// Nothing when `text` is anything else.
std::optional<std::string> DecodePostScriptString(std::string_view text);
