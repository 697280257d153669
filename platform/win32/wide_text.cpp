// SPDX-License-Identifier: AGPL-3.0-or-later
#include "platform/wide_text.h"

#include <windows.h>

namespace {

constexpr wchar_t kReplacementCharacter = 0xFFFD;

bool IsHighSurrogate(wchar_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(wchar_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Names from other programs (a document name the spooler hands on) may hold
// half of a surrogate pair; Windows versions differ in what they make of
// one, so it becomes the replacement character here, before conversion.
std::wstring WithPairedSurrogatesOnly(std::wstring_view text) {
    std::wstring paired(text);
    for (std::size_t i = 0; i < paired.size(); ++i) {
        if (IsHighSurrogate(paired[i]) && i + 1 < paired.size() && IsLowSurrogate(paired[i + 1]))
            ++i;
        else if (IsHighSurrogate(paired[i]) || IsLowSurrogate(paired[i]))
            paired[i] = kReplacementCharacter;
    }
    return paired;
}

}  // namespace

// Without MB_ERR_INVALID_CHARS the system puts the replacement character
// where the bytes are no UTF-8.
std::wstring WideFromUtf8(std::string_view text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    if (length <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    return wide;
}

std::string Utf8FromWide(std::wstring_view text) {
    if (text.empty()) return {};
    const std::wstring paired = WithPairedSurrogatesOnly(text);
    const int size = static_cast<int>(paired.size());
    const int length = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, paired.data(), size,
                                           nullptr, 0, nullptr, nullptr);
    if (length <= 0) return {};
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, paired.data(), size, narrow.data(), length,
                        nullptr, nullptr);
    return narrow;
}

std::wstring WideFromU16(std::u16string_view text) {
    return std::wstring(text.begin(), text.end());
}

std::u16string U16FromWide(std::wstring_view text) {
    return std::u16string(text.begin(), text.end());
}
