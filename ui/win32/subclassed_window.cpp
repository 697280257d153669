// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ui/win32/subclassed_window.h"

#include <commctrl.h>

namespace {

// Puts an object in front of a control's own procedure through the common controls' subclassing.
// The object's address is the reference data, so it must not move while attached. Procedure offers
// each message to WindowProc and passes on what that declines; Detach ends the link when either
// the window or the object goes.
constexpr UINT_PTR kSubclassId = 1;

}  // namespace

SubclassedWindow::~SubclassedWindow() {
    Detach();
}

bool SubclassedWindow::SubclassDlgItem(int id, HWND dialog) {
    Detach();
    m_window = GetDlgItem(dialog, id);
    if (m_window == nullptr) return false;
    // m_window is already set, so the override can use Window(), while messages it sends still
    // reach the control's previous procedure.
    PreSubclassWindow();
    if (SetWindowSubclass(m_window, Procedure, kSubclassId, reinterpret_cast<DWORD_PTR>(this)))
        return true;
    m_window = nullptr;
    return false;
}

void SubclassedWindow::Detach() {
    if (m_window != nullptr) RemoveWindowSubclass(m_window, Procedure, kSubclassId);
    m_window = nullptr;
}

LRESULT SubclassedWindow::Default(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefSubclassProc(m_window, message, wParam, lParam);
}

void SubclassedWindow::Repaint() {
    InvalidateRect(m_window, nullptr, TRUE);
}

LRESULT CALLBACK SubclassedWindow::Procedure(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam, UINT_PTR, DWORD_PTR self) {
    auto* control = reinterpret_cast<SubclassedWindow*>(self);
    if (message == WM_NCDESTROY) {
        // Detach clears m_window, so the final call uses the window parameter instead of Default.
        control->Detach();
        return DefSubclassProc(window, message, wParam, lParam);
    }
    LRESULT result = 0;
    if (control->WindowProc(message, wParam, lParam, result)) return result;
    return DefSubclassProc(window, message, wParam, lParam);
}
