// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>

namespace kestrum::win32 {

// A silent setup sets this variable in its own process, naming its log file,
// before it loads the library: a message box there would wait for a click no
// one gives, so every message goes to the end of that file instead.
inline constexpr wchar_t kSetupLogVariable[] = L"SCRIVANTO_SETUP_LOG";

// Appends "caption: text" and a line end to the setup's log, in UTF-16
// (little-endian, a byte-order mark first in a new log); false when the
// setup asked for no log, so the message has to be shown.
bool WriteToSetupLog(const std::string& caption, const std::string& text);

}  // namespace kestrum::win32
