// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>

// A path for calls that take the ANSI code page: the path itself when the
// code page spells it in at most `longest` bytes, otherwise its short form
// (empty when even that cannot be spelled).
std::string AnsiPathFromUtf8(const std::string& path, std::size_t longest = std::string::npos);
