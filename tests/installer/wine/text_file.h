// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>

namespace kestrum::testing {

// A whole file's bytes; empty when it cannot be read.
std::string ReadText(const std::wstring& path);
// Replaces the file's content with text.
void WriteText(const std::wstring& path, const std::string& text);
// The UTF-8 of a file in UTF-16 (little-endian) that starts with its
// byte-order mark, as the setup's log is kept; "" for any other file.
std::string ReadUtf16Text(const std::wstring& path);
// Replaces the file's content with UTF-8 text in that form.
void WriteUtf16Text(const std::wstring& path, const std::string& text);

}  // namespace kestrum::testing
