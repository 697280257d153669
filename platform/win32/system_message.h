// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <windows.h>

#include <string>

// The system's text for a Windows error code, without its line break;
// "error N" when the system has no text for it.
std::wstring SystemMessage(DWORD code);
