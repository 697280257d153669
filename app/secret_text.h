// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

// The stored form of a password: empty for an empty password, otherwise
// the sealed bytes as upper-case hexadecimal. Nothing when sealing is
// unavailable, because a password is never stored in clear.
std::optional<std::string> ProtectSecret(const std::string& password);

// The password behind a stored text. A text shaped like a sealed password
// that does not open for this user (its key lost or damaged, or sealed for
// another user) gives nothing: its hexadecimal text is never the password.
// Any other text was written in clear by an earlier version and is the
// password itself.
std::optional<std::string> UnprotectSecret(const std::string& stored);
