// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QComboBox>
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
    bool IsChecked(int id) const override {
        return m_view.Control<QAbstractButton>(id)->isChecked();
    }
    void SetChecked(int id, bool checked) override {
        m_view.Control<QAbstractButton>(id)->setChecked(checked);
    }
    int Selection(int id) const override { return m_view.Control<QComboBox>(id)->currentIndex(); }
    void Select(int id, int index) override {
        m_view.Control<QComboBox>(id)->setCurrentIndex(index);
    }
    void Enable(int id, bool enabled) override { m_view.Control<QWidget>(id)->setEnabled(enabled); }
    void AddMenuItem(int buttonId, int commandId, const std::string& text) override;
    int Width(int id) const override { return m_view.Control<QWidget>(id)->width(); }
    int TextWidth(int id, const std::string& text) const override;
    void Hide() override { hide(); }

protected:
    PresentedDialog(QWidget* parent, Qt::WindowFlags flags, const DialogTemplate& dialogTemplate);
    virtual DialogPresenter& Presenter() = 0;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ConnectControl(const TemplateControl& control);

    const DialogTemplate& m_template;
    TemplateView m_view;
};
