// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>

// A name for an existing path that holds no blank and no character outside
// the code page (its short 8.3 form), for calls that read paths less
// carefully; the path itself when the volume keeps no short names.
std::string ShortPathOf(const std::string& path);
// A path for calls that take the ANSI code page: the path itself when the
// code page spells it in at most `longest` bytes, otherwise its short form
// (empty when even that cannot be spelled).
std::string AnsiPathFromUtf8(const std::string& path, std::size_t longest = std::string::npos);
