// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>

// A path for calls that take the ANSI code page: the path itself when the
// code page spells it, otherwise its short form.
std::string AnsiPathFromUtf8(const std::string& path);
