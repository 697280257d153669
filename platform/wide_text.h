// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// Windows only (platform/win32): UTF-8 to the UTF-16 of the wide Windows
// calls, and back. Never fails: bytes that are no UTF-8, and half of a
// surrogate pair, become the replacement character U+FFFD and the rest of the
// text stays.
std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);

// The same UTF-16 in the two types that hold it: the plain C++ of the
// installer and the monitor speaks std::u16string, the wide calls wchar_t.
std::wstring WideFromU16(std::u16string_view text);
std::u16string U16FromWide(std::wstring_view text);
