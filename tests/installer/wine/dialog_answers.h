// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace kestrum::testing {

// Whether the window is a shown dialog, message boxes too, of `process`, or
// of any process when it is 0.
bool IsShownDialog(HWND window, DWORD process);

// The shown dialog with this caption, of `process` or of any process when
// it is 0, once it appears; none after a minute.
HWND WaitForDialog(const std::wstring& caption, DWORD process = 0);
// The same for the shown dialog that has a control `control`, whatever its
// caption.
HWND WaitForDialogWithControl(int control, DWORD process = 0);

// Waits for the program's save dialog ("Select a Filename to Save"), enters
// `path` and confirms it: the file name the dialog proposed, or nothing when
// no save dialog showed.
std::optional<std::wstring> AnswerSaveDialog(const std::wstring& path, DWORD process = 0);

}  // namespace kestrum::testing
