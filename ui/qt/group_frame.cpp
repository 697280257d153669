// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ui/qt/group_frame.h"

#include <QPainter>

namespace {

// Paints an etched frame with a title set into its top edge. The font height decides where that
// edge runs; the lines are drawn first, then a patch of them is covered for the title.
constexpr int kTitleIndent = 7;

}  // namespace

GroupFrame::GroupFrame(const QString& title, QWidget* parent) : QWidget(parent), m_title(title) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void GroupFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& colors = palette();
    const int top = fontMetrics().height() / 2 - 1;
    // drawRect covers one pixel more than the size it is given: at width 100 the shadow spans x 0
    // to 98 and the highlight 1 to 99.
    const QRect frame(0, top, width() - 1, height() - top - 1);
    // Etched: a shadow line with a highlight line one pixel inside and below.
    painter.setPen(colors.color(QPalette::Dark));
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    painter.setPen(colors.color(QPalette::Light));
    painter.drawRect(frame.adjusted(1, 1, 0, 0));

    if (m_title.isEmpty()) return;
    QRect text = fontMetrics().boundingRect(m_title);
    text.moveTopLeft(QPoint(kTitleIndent, 0));
    painter.fillRect(text.adjusted(-1, 0, 1, 0), colors.color(QPalette::Window));
    painter.setPen(colors.color(QPalette::WindowText));
    painter.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_title);
}
