// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>

enum class PasswordChars { Acceptable, SpaceFound, IllegalCharacter };

// Examines the bytes from first to last; the first one outside "!".."~"
// decides: a space gives SpaceFound, anything else (control bytes, DEL,
// every byte of a non-ASCII character) IllegalCharacter.
PasswordChars CheckPasswordChars(const std::string& password);
