// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <string>
#include <utility>

#include "ui/dialog_templates.h"
#include "ui/win32/template_image.h"

// A modal dialog made from one of the templates, with a message map of
// command handlers and the control binding the dialogs need. OK and Cancel
// end it unless a derived dialog handles them itself.
class CDialog {
public:
    explicit CDialog(const DialogTemplate& dialogTemplate);
    CDialog(const CDialog&) = delete;
    CDialog& operator=(const CDialog&) = delete;
    virtual ~CDialog() = default;

    // IDOK or IDCANCEL; -1 when the dialog could not be made.
    INT_PTR DoModal(HWND owner);

protected:
    virtual void OnInitDialog() {}
    virtual void OnOK() { EndDialog(IDOK); }
    virtual void OnCancel() { EndDialog(IDCANCEL); }
    // Any other message: true when handled, with the dialog procedure's
    // answer in `result` (a brush for the colour requests, for instance).
    virtual bool OnMessage(UINT, WPARAM, LPARAM, INT_PTR&) { return false; }

    // The message map: what a click on `id` runs, or another notification
    // `code` of the control (EN_KILLFOCUS, CBN_SELCHANGE...).
    void OnCommand(int id, std::function<void()> handler);
    void OnNotification(int id, int code, std::function<void()> handler);
    void EndDialog(INT_PTR result);

    HWND Window() const { return m_window; }
    const DialogTemplate& Template() const { return m_template; }
    std::string Text(int id) const;
    void SetText(int id, const std::string& text);
    bool IsChecked(int id) const;
    void SetChecked(int id, bool checked);
    void Enable(int id, bool enabled);

private:
    static INT_PTR CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    bool Command(int id, int code);

    const DialogTemplate& m_template;
    TemplateImage m_image;
    HWND m_window = nullptr;
    std::map<std::pair<int, int>, std::function<void()>> m_commands;
};
