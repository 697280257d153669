// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// The templates' and dialogs' UTF-8 texts as the wide Win32 calls take them.
std::wstring Wide(std::string_view utf8);

// A wide text from a Win32 call as the UTF-8 the dialogs keep.
std::string Narrow(std::wstring_view wide);
