// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace kestrum {

// Position of the last backslash in text of a double-byte code page: the
// trail byte of a double-byte character (0x5C in Shift-JIS, say) is never taken.
std::optional<std::size_t> FindLastBackslash(const std::string& text,
                                             const std::function<bool(char)>& isLeadByte);

}  // namespace kestrum
