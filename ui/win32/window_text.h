// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <windows.h>

#include <string>

// A window's own text (a control's caption or contents) as UTF-8.
std::string WindowText(HWND window);
