// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The per-user data-protection service: bytes sealed so that only the
// current user can open them again.

// The sealed form of `clear`; nothing when the service is unavailable.
std::optional<std::string> ProtectBytes(std::string_view clear);

// The clear bytes; nothing when `sealed` was not sealed for this user or
// has been altered.
std::optional<std::string> UnprotectBytes(std::string_view sealed);

// How many bytes sealing adds to a secret: a stored text shorter than that
// cannot be a sealed one.
extern const std::size_t kSealingOverhead;
