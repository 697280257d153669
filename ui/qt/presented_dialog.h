// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <QDialog>

#include "ui/command_target.h"
#include "ui/dialog_presenter.h"
#include "ui/dialog_view.h"
#include "ui/qt/template_view.h"

// A dialog built from its template whose controls report every click, pick
// and focus move to the dialog's presenter, and which shows what the
// presenter sets. A derived dialog only adds what Qt draws its own way.
class PresentedDialog : public QDialog, public DialogView, public CommandTarget {
    Q_OBJECT

public:
    // OK closes only when the presenter agrees.
    void accept() override;
    void reject() override;
    // The menu button's face and its menu items.
    void OnCommand(int commandId) override;

    std::string Text(int id) const override;
    void SetText(int id, const std::string& text) override;
    bool IsChecked(int id) const override;
    void SetChecked(int id, bool checked) override;
    int Selection(int id) const override;
    void Select(int id, int index) override;
    void Enable(int id, bool enabled) override;
    void AddMenuItem(int buttonId, int commandId, const std::string& text) override;
    int Width(int id) const override;
    int TextWidth(int id, const std::string& text) const override;
    void Hide() override;

protected:
    PresentedDialog(QWidget* parent, Qt::WindowFlags flags, const DialogTemplate& dialogTemplate);
    virtual DialogPresenter& Presenter() = 0;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ConnectControl(const TemplateControl& control);

    const DialogTemplate& m_template;
    TemplateView m_view;
};
