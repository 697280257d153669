// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ui/win32/win32_front_end.h"

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>
#include <objbase.h>

#include "ui/win32/scrivanto_dlg.h"

// The folder picker needs COM in a single-threaded apartment.
Win32FrontEnd::Win32FrontEnd() {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    m_comStarted = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
}

Win32FrontEnd::~Win32FrontEnd() {
    if (m_comStarted) CoUninitialize();
}

void Win32FrontEnd::RunOptionsDialog(ConversionSettings& settings, DialogMode mode,
                                     const JobConversion& convert) {
    CScrivantoDlg dialog(settings, m_services, mode, convert);
    dialog.DoModal(nullptr);
}
