// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <QMenu>
#include <QPushButton>

#include "ui/menu_button_rules.h"

class CommandTarget;

// A push button split in two: the face sends the button's own id to the
// command target, the arrow part at its right end opens a menu below the
// button whose items send their own ids. It draws itself completely.
class CCoolBtn : public QPushButton {
    Q_OBJECT

public:
    CCoolBtn(const QString& caption, int controlId, QWidget* parent = nullptr);

    // Not owned; none until the owner assigns itself.
    CommandTarget* m_commandTarget = nullptr;

    // Appends a plain item at the end of the menu.
    bool AddMenuItem(int commandId, const QString& text);

    QMenu& popupMenu() { return m_popupMenu; }
    const MenuButtonState& state() const { return m_state; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void ShowMenu();
    // Posted, so the command is handled after the current mouse event.
    void PostFaceCommand();

    QMenu m_popupMenu;
    MenuButtonState m_state;
    int m_controlId;
};
