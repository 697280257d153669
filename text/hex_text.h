// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>

// Appends the lowest `digits` hex digits of `value`, the most significant
// first, in capitals: PDF text strings and stored secrets both read them so.
void AppendHex(std::string& out, unsigned value, int digits);
