// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <map>
#include <string>

#include "ui/dialog_presenter.h"
#include "ui/dialog_view.h"
#include "ui/win32/cool_btn.h"
#include "ui/win32/modal_dialog.h"
#include "ui/win32/tool_tip_static.h"

// A modal dialog whose controls report every click, pick and focus move to
// the dialog's presenter, and which shows what the presenter sets. Its
// summary labels and menu buttons are taken over by their classes. A
// derived dialog only adds what Win32 draws its own way.
class PresentedDialog : public CDialog, public DialogView {
public:
    std::string Text(int id) const override;
    void SetText(int id, const std::string& text) override;
    bool IsChecked(int id) const override { return CDialog::IsChecked(id); }
    void SetChecked(int id, bool checked) override { CDialog::SetChecked(id, checked); }
    int Selection(int id) const override;
    void Select(int id, int index) override;
    void Enable(int id, bool enabled) override { CDialog::Enable(id, enabled); }
    void AddMenuItem(int buttonId, int commandId, const std::string& text) override;
    int Width(int id) const override;
    int TextWidth(int id, const std::string& text) const override;
    void Hide() override { ShowWindow(Window(), SW_HIDE); }

protected:
    explicit PresentedDialog(const DialogTemplate& dialogTemplate);
    virtual DialogPresenter& Presenter() = 0;
    // The window's own set-up, before its controls are taken over.
    virtual void SetUpWindow() {}
    // The menu buttons draw themselves.
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;

private:
    void OnInitDialog() final;
    void OnOK() final;
    void OnCancel() final;
    void ConnectControl(const TemplateControl& control);
    void BindControls();
    void ReportClicks(int id);

    std::map<int, CToolTipStatic> m_summaryLabels;
    std::map<int, CCoolBtn> m_menuButtons;
};
