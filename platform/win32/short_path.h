// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>

// The 8.3 form of an existing path (UTF-8 in and out), which holds only
// characters every code page spells; the path itself when the file system
// keeps no short names.
std::string ShortPathOf(const std::string& path);

// A path for calls that take the ANSI code page: the path itself when the
// code page spells it, otherwise its short form.
std::string AnsiPathFromUtf8(const std::string& path);
