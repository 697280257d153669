// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ui/password_check.h"

// Passes a password made wholly of visible ASCII, the empty one included, and otherwise names the
// kind of its first offending byte.
PasswordChars CheckPasswordChars(const std::string& password) {
    for (const char c : password) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= '!' && byte <= '~') {
            continue;
        }
        return byte == ' ' ? PasswordChars::SpaceFound : PasswordChars::IllegalCharacter;
    }
    return PasswordChars::Acceptable;
}
