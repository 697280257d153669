// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ui/qt/cool_btn.h"

#include <qdrawutil.h>
#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include "ui/command_target.h"

namespace {

// Runs and paints a button whose face sends one command and whose arrow part opens a menu. Mouse
// events go to m_state, which decides what a press or release means, while the standard
// QPushButton handling is kept in step so that one click sends one command. Face clicks by mouse
// or keyboard meet in PostFaceCommand, which queues them; a menu choice is sent directly by
// ShowMenu. Painting takes its positions from LayOutMenuButton and fills them pixel by pixel, with
// right and bottom edges exclusive.
void FillPixels(QPainter& painter, int left, int top, int right, int bottom, const QColor& color) {
    if (right > left && bottom > top)
        painter.fillRect(QRect(left, top, right - left, bottom - top), color);
}

// A 1-pixel frame just inside the rectangle (right and bottom exclusive).
void DrawFrame(QPainter& painter, int left, int top, int right, int bottom, const QColor& topLeft,
               const QColor& bottomRight) {
    FillPixels(painter, left, top, right, top + 1, topLeft);
    FillPixels(painter, left, top, left + 1, bottom, topLeft);
    // Drawn after the top and left lines, so the top-right and bottom-left corner pixels take the
    // bottomRight colour.
    FillPixels(painter, left, bottom - 1, right, bottom, bottomRight);
    FillPixels(painter, right - 1, top, right, bottom, bottomRight);
}

// Every other pixel along the rectangle's edge, as a dotted focus frame.
void DrawDottedFrame(QPainter& painter, int left, int top, int right, int bottom,
                     const QColor& color) {
    for (int x = left; x < right; x += 2) {
        FillPixels(painter, x, top, x + 1, top + 1, color);
        FillPixels(painter, x, bottom - 1, x + 1, bottom, color);
    }
    for (int y = top; y < bottom; y += 2) {
        FillPixels(painter, left, y, left + 1, y + 1, color);
        FillPixels(painter, right - 1, y, right, y + 1, color);
    }
}

}  // namespace

CCoolBtn::CCoolBtn(const QString& caption, int controlId, QWidget* parent)
    : QPushButton(caption, parent), m_controlId(controlId) {
    // Inside a QDialog a push button is auto-default and would answer Enter while focused; this
    // leaves Enter to the dialog's default button.
    setAutoDefault(false);
    // Space on the focused button is the standard click: the face command.
    connect(this, &QAbstractButton::clicked, this, &CCoolBtn::PostFaceCommand);
}

bool CCoolBtn::AddMenuItem(int commandId, const QString& text) {
    QAction* item = m_popupMenu.addAction(text);
    if (!item) return false;
    // The id travels with the action, and ShowMenu reads it back when the item is chosen.
    item->setData(commandId);
    m_state.MenuItemAdded();
    return true;
}

void CCoolBtn::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QPushButton::mousePressEvent(event);
        return;
    }
    switch (m_state.Press(event->position().toPoint().x(), width())) {
        // The standard handling is not told of this press or of the one that opens the menu, so it
        // has no click of its own to complete.
        case MenuButtonState::PressResult::ClosedMenu:
            repaint();
            return;
        case MenuButtonState::PressResult::OpenMenu:
            ShowMenu();
            return;
        case MenuButtonState::PressResult::PressFace:
            repaint();
            QPushButton::mousePressEvent(event);
            return;
    }
}

void CCoolBtn::ShowMenu() {
    setFocus(Qt::MouseFocusReason);
    repaint();
    // Blocks until the menu is gone, which is why the button is repainted beforehand. The result
    // is null when no item was chosen.
    const QAction* chosen = m_popupMenu.exec(mapToGlobal(QPoint(0, height())));
    m_state.MenuClosed();
    repaint();
    // Sent last, when the button already counts and looks as closed, since the command is handled
    // within this call.
    if (chosen && m_commandTarget) m_commandTarget->OnCommand(chosen->data().toInt());
}

void CCoolBtn::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_state.Release()) {
        // Releasing the button first keeps the standard handling from
        // sending a second click.
        setDown(false);
        repaint();
        PostFaceCommand();
    }
    QPushButton::mouseReleaseEvent(event);
}

void CCoolBtn::mouseMoveEvent(QMouseEvent* event) {
    // DraggedOff clears facePressed, so this runs once per press, on the first move outside.
    if (m_state.facePressed() && !rect().contains(event->position().toPoint())) {
        m_state.DraggedOff();
        setDown(false);
        // Ends the standard press as a release of the mouse capture would,
        // so moving back onto the button does not press it again.
        QMouseEvent cancel(QEvent::MouseButtonRelease, event->position(), event->scenePosition(),
                           event->globalPosition(), Qt::LeftButton, Qt::NoButton,
                           event->modifiers());
        // Goes straight to the base class; this class's own handler would ask m_state about a
        // release that has not happened.
        QPushButton::mouseReleaseEvent(&cancel);
        repaint();
    }
    QPushButton::mouseMoveEvent(event);
}

void CCoolBtn::focusInEvent(QFocusEvent* event) {
    QPushButton::focusInEvent(event);
    update();
}

void CCoolBtn::PostFaceCommand() {
    // The target is read when the queued call runs, so one assigned meanwhile is used. Giving
    // `this` as context drops the call if the button is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_commandTarget) m_commandTarget->OnCommand(m_controlId);
        },
        Qt::QueuedConnection);
}

void CCoolBtn::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& colors = palette();
    const bool disabled = !isEnabled();
    const MenuButtonGeometry g = LayOutMenuButton(width(), height(), m_state.facePressed(),
                                                  m_state.menuOpen(), disabled, hasFocus());
    // The colour groups are named outright, so the button keeps its colours when the window loses
    // activation.
    const QColor text = colors.color(QPalette::Active, QPalette::WindowText);
    const QColor greyText = colors.color(QPalette::Disabled, QPalette::Text);
    const QColor shadow = colors.color(QPalette::Active, QPalette::Dark);
    const QColor highlight = colors.color(QPalette::Active, QPalette::Light);

    painter.fillRect(rect(), colors.color(QPalette::Active, QPalette::Button));
    if (g.raisedFrame) {
        // With no brush given only the edges are drawn, and the fill above stays.
        qDrawWinButton(&painter, rect(), colors, false, nullptr);
    } else if (g.blackFrame) {
        DrawFrame(painter, 0, 0, width(), height(), Qt::black, Qt::black);
    }
    if (g.focusRect) {
        DrawDottedFrame(painter, g.focusLeft, g.focusTop, g.focusRight, g.focusBottom, text);
    }

    painter.setFont(QApplication::font());
    const QRect caption(g.captionLeft, g.captionTop, g.captionRight - g.captionLeft,
                        g.captionBottom - g.captionTop);
    constexpr int kCaptionFlags = Qt::AlignCenter | Qt::TextSingleLine;
    // A disabled caption is drawn twice, first one pixel right and down in the base colour, then
    // in grey over it, which makes it look engraved.
    if (disabled) {
        painter.setPen(colors.color(QPalette::Active, QPalette::Base));
        painter.drawText(caption.translated(1, 1), kCaptionFlags, this->text());
        painter.setPen(greyText);
    } else {
        painter.setPen(text);
    }
    painter.drawText(caption, kCaptionFlags, this->text());

    FillPixels(painter, g.separatorX, g.separatorTop, g.separatorX + 1, g.separatorBottom, shadow);
    FillPixels(painter, g.separatorX + 1, g.separatorTop, g.separatorX + 2, g.separatorBottom,
               highlight);

    // Goes from the tip upwards: for a tip at x 90, y 12, row 0 is the single pixel there and row
    // 3 fills x 87 to 93 at y 9.
    for (int row = 0; row < 4; ++row) {
        const Span span = ArrowRow(g, row);
        FillPixels(painter, span.left, g.arrowTipY - row, span.right, g.arrowTipY - row + 1,
                   disabled ? greyText : text);
    }

    // Shadow at the top left and highlight at the bottom right make the area look pressed in.
    if (g.sunkenEdge) {
        DrawFrame(painter, g.sunkenLeft, g.sunkenTop, g.sunkenRight, g.sunkenBottom, shadow,
                  highlight);
    }
}
