// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>

// The stored form of a password: empty for an empty password, otherwise
// the sealed bytes as upper-case hexadecimal. Empty as well when sealing is
// unavailable, because a password is never stored in clear.
std::string ProtectSecret(const std::string& password);

// The password behind a stored text. A text that does not open as sealed
// for this user (written in clear by an earlier version, or sealed for
// another user) is taken as the password itself.
std::string UnprotectSecret(const std::string& stored);
