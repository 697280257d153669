// SPDX-License-Identifier: AGPL-3.0-or-later
#include "text/hex_text.h"

// Shifts down four bits per digit: 0x1F in two digits gives "1F", in four "001F".
void AppendHex(std::string& out, unsigned value, int digits) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        out += kDigits[(value >> shift) & 0xF];
}
