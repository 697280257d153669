// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ui/win32/presented_dialog.h"

#include "ui/win32/gdi.h"

// Ties a template's controls to a presenter, in both directions. The constructor registers one
// handler per reporting control; OnInitDialog later attaches the label and button objects and lets
// the presenter fill the window. From then on clicks, selections and focus moves go to
// Presenter(), which reads and changes the controls through the DialogView methods. Presenter() is
// pure virtual here, so the handlers call it only when they run, not while this base is being
// constructed.
PresentedDialog::PresentedDialog(const DialogTemplate& dialogTemplate) : CDialog(dialogTemplate) {
    for (const TemplateControl& control : dialogTemplate.controls) ConnectControl(control);
}

void PresentedDialog::ConnectControl(const TemplateControl& control) {
    const int id = control.id;
    // OK and Cancel reach the presenter through OnOK and OnCancel instead, which also end the
    // dialog.
    if (id == 0 || id == IDOK || id == IDCANCEL) return;
    switch (control.kind) {
        case ControlKind::Button:
        case ControlKind::MenuButton:
        case ControlKind::CheckBox:
            ReportClicks(id);
            break;
        case ControlKind::DropDownList:
            OnNotification(id, CBN_SELCHANGE, [this, id] { Presenter().OnSelected(id); });
            break;
        case ControlKind::Edit:
        case ControlKind::MaskedEdit:
            // Only a move to another control of this dialog counts, not
            // one to a message box or another program.
            OnNotification(id, EN_KILLFOCUS, [this, id] {
                // GetFocus gives null when the focus went to another thread's window, and a
                // message box on this thread is no child of the dialog, so both drop out here.
                const HWND focus = GetFocus();
                if (focus != nullptr && IsChild(Window(), focus)) Presenter().OnFocusLeft(id);
            });
            break;
        default:
            break;
    }
}

// Also serves the commands of menu items, so a menu pick reaches the presenter as a click with the
// command's id.
void PresentedDialog::ReportClicks(int id) {
    OnCommand(id, [this, id] { Presenter().OnClicked(id); });
}

void PresentedDialog::BindControls() {
    for (const TemplateControl& control : Template().controls) {
        // operator[] builds each object inside the map, whose nodes never move. The subclass
        // procedure keeps the label's address, so that address has to stay valid.
        if (control.kind == ControlKind::SummaryLabel)
            m_summaryLabels[control.id].SubclassDlgItem(control.id, Window());
        if (control.kind == ControlKind::MenuButton) {
            CCoolBtn& button = m_menuButtons[control.id];
            button.SubclassDlgItem(control.id, Window());
            button.m_commandTarget = Window();
        }
    }
}

// The order matters: Show may call SetText or AddMenuItem, and both look in the maps that
// BindControls fills.
void PresentedDialog::OnInitDialog() {
    SetUpWindow();
    BindControls();
    Presenter().Show();
}

void PresentedDialog::OnOK() {
    // A false from the presenter keeps the dialog open; OnCancel has no such veto.
    if (Presenter().OnOk()) EndDialog(IDOK);
}

void PresentedDialog::OnCancel() {
    Presenter().OnCancel();
    EndDialog(IDCANCEL);
}

bool PresentedDialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) {
    if (message != WM_DRAWITEM) return false;
    const auto button = m_menuButtons.find(static_cast<int>(wParam));
    if (button == m_menuButtons.end()) return false;
    button->second.DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    result = TRUE;
    return true;
}

std::string PresentedDialog::Text(int id) const {
    if (const auto label = m_summaryLabels.find(id); label != m_summaryLabels.end())
        return label->second.fullText();
    return CDialog::Text(id);
}

void PresentedDialog::SetText(int id, const std::string& text) {
    if (const auto label = m_summaryLabels.find(id); label != m_summaryLabels.end()) {
        label->second.SetLabelText(text);
    } else {
        CDialog::SetText(id, text);
    }
}

int PresentedDialog::Selection(int id) const {
    // Gives CB_ERR, which is -1, when nothing is selected.
    return static_cast<int>(SendDlgItemMessageW(Window(), id, CB_GETCURSEL, 0, 0));
}

void PresentedDialog::Select(int id, int index) {
    // CB_SETCURSEL sends no CBN_SELCHANGE, so a selection made here does not come back as
    // OnSelected. An index of -1 clears the selection.
    SendDlgItemMessageW(Window(), id, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void PresentedDialog::AddMenuItem(int buttonId, int commandId, const std::string& text) {
    // at() throws std::out_of_range for an id that is no bound menu button.
    m_menuButtons.at(buttonId).AddMenuItem(commandId, text);
    ReportClicks(commandId);
}

int PresentedDialog::Width(int id) const {
    RECT client{};
    GetClientRect(GetDlgItem(Window(), id), &client);
    // A client rectangle starts at 0, so its right edge is the width in pixels.
    return client.right;
}

int PresentedDialog::TextWidth(int id, const std::string& text) const {
    const HWND control = GetDlgItem(Window(), id);
    const WindowDc dc(control);
    const auto font =
        SelectedFont(dc.Get(), reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    return GdiMeasure(dc.Get())(text);
}
