// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ui/win32/modal_dialog.h"

#include <vector>

#include "platform/wide_text.h"
#include "ui/win32/window_text.h"

// Runs a modal dialog and ties its window to this object through Procedure. Command looks for a
// registered handler first, and only a click without one reaches OnOK or OnCancel. The control
// functions work on m_window, which is set at WM_INITDIALOG, so they are for use from OnInitDialog
// on. The template is kept by reference and must outlive the dialog.
CDialog::CDialog(const DialogTemplate& dialogTemplate)
    : m_template(dialogTemplate), m_image(dialogTemplate) {}

INT_PTR CDialog::DoModal(HWND owner) {
    return DialogBoxIndirectParamW(GetModuleHandleW(nullptr), m_image.Get(), owner, Procedure,
                                   reinterpret_cast<LPARAM>(this));
}

void CDialog::OnCommand(int id, std::function<void()> handler) {
    OnNotification(id, BN_CLICKED, std::move(handler));
}

void CDialog::OnNotification(int id, int code, std::function<void()> handler) {
    // A second handler for the same control and code replaces the first.
    m_commands[{id, code}] = std::move(handler);
}

void CDialog::EndDialog(INT_PTR result) {
    ::EndDialog(m_window, result);
}

std::string CDialog::Text(int id) const {
    return WindowText(GetDlgItem(m_window, id));
}

void CDialog::SetText(int id, const std::string& text) {
    SetDlgItemTextW(m_window, id, WideFromUtf8(text).c_str());
}

bool CDialog::IsChecked(int id) const {
    // A box in the indeterminate state counts as not checked.
    return IsDlgButtonChecked(m_window, id) == BST_CHECKED;
}

void CDialog::SetChecked(int id, bool checked) {
    CheckDlgButton(m_window, id, checked ? BST_CHECKED : BST_UNCHECKED);
}

void CDialog::Enable(int id, bool enabled) {
    EnableWindow(GetDlgItem(m_window, id), enabled ? TRUE : FALSE);
}

bool CDialog::Command(int id, int code) {
    if (const auto handler = m_commands.find({id, code}); handler != m_commands.end()) {
        handler->second();
        // A handler registered for IDOK or IDCANCEL therefore replaces the closing behaviour, and
        // must end the dialog itself.
        return true;
    }
    if (code != BN_CLICKED) return false;
    if (id == IDOK) OnOK();
    if (id == IDCANCEL) OnCancel();
    return id == IDOK || id == IDCANCEL;
}

// The dialog object rides along as the creation parameter and is kept in
// the window's user data from then on.
INT_PTR CALLBACK CDialog::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* dialog = reinterpret_cast<CDialog*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, lParam);
        dialog->m_window = window;
        // The lists are filled before OnInitDialog so that it can select entries in them.
        FillLists(window, dialog->m_template);
        dialog->OnInitDialog();
        // TRUE lets Windows give the focus to the first control.
        return TRUE;
    }
    auto* dialog = reinterpret_cast<CDialog*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Messages such as WM_SETFONT arrive before WM_INITDIALOG, when no object is attached yet.
    if (dialog == nullptr) return FALSE;
    if (message == WM_COMMAND)
        return dialog->Command(LOWORD(wParam), HIWORD(wParam)) ? TRUE : FALSE;
    INT_PTR result = FALSE;
    return dialog->OnMessage(message, wParam, lParam, result) ? result : FALSE;
}
