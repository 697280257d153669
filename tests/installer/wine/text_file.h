// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>

namespace kestrum::testing {

// A whole file's bytes; empty when it cannot be read.
std::string ReadText(const std::wstring& path);
// Replaces the file's content with text.
void WriteText(const std::wstring& path, const std::string& text);

}  // namespace kestrum::testing
