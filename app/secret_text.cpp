// SPDX-License-Identifier: AGPL-3.0-or-later
#include "app/secret_text.h"

#include <optional>

#include "platform/secret_store.h"
#include "text/hex_text.h"

namespace {

// Turns a password into hexadecimal text that a settings file can hold, and back. Saving seals the
// bytes first and then spells them out, two digits a byte; loading decodes the digits and then
// unseals, after judging by the text's shape whether it was sealed at all.
std::string ToHex(const std::string& bytes) {
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (unsigned char byte : bytes) AppendHex(hex, byte, 2);
    return hex;
}

int HexValue(char digit) {
    if (digit >= '0' && digit <= '9') return digit - '0';
    if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
    if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
    return -1;
}

std::optional<std::string> FromHex(const std::string& hex) {
    if (hex.empty() || hex.size() % 2 != 0) return std::nullopt;
    std::string bytes;
    bytes.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = HexValue(hex[i]);
        const int low = HexValue(hex[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        // Each pair gives one byte: "4F" is 4 << 4 | 15, which is 79.
        bytes += static_cast<char>(high << 4 | low);
    }
    return bytes;
}

}  // namespace

std::optional<std::string> ProtectSecret(const std::string& password) {
    if (password.empty()) return std::string();
    const auto sealed = ProtectBytes(password);
    if (!sealed) return std::nullopt;
    return ToHex(*sealed);
}

std::optional<std::string> UnprotectSecret(const std::string& stored) {
    const auto sealed = FromHex(stored);
    // Text that is not hexadecimal, or too short to hold more than the sealing overhead, comes
    // back unchanged. That covers the empty text too, since FromHex gives nothing for it.
    if (!sealed || sealed->size() <= kSealingOverhead) return stored;
    return UnprotectBytes(*sealed);
}
