// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ui/qt/tool_tip_static.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include "ui/label_fit.h"

namespace {

// Draws a one-line label shortened to its width and keeps the tool tip in step. A new text, a
// resize and a font change all lead to UpdateTip, which stores either the full text or nothing in
// m_tipText; event() reads that to show or hide the tip. The returned function holds its own copy
// of the metrics, so it does not depend on the caller's font staying alive.
TextMeasure MeasureWith(const QFont& font) {
    return [metrics = QFontMetrics(font)](const std::string& text) {
        return metrics.horizontalAdvance(QString::fromStdString(text));
    };
}

}  // namespace

CToolTipStatic::CToolTipStatic(const QString& templateText, QWidget* parent) : QWidget(parent) {
    if (m_fullText.isEmpty()) m_fullText = templateText;
    // A toolkit tool tip always exists, so the tip is ready from the start.
    m_tipReady = true;
    UpdateTip();
}

void CToolTipStatic::SetLabelText(const QString& text) {
    m_fullText = text;
    if (m_tipReady) {
        UpdateTip();
        repaint();
    }
}

bool CToolTipStatic::UpdateTip() {
    if (!m_tipReady) return true;
    const int needed = NeededWidth(m_fullText.toStdString(), MeasureWith(font()));
    m_tipText = TextIsCut(needed, width()) ? m_fullText : QString();
    // Takes down a tip still on screen when the text now fits. QToolTip is shared by the whole
    // application, so without underMouse() another widget's tip could vanish.
    if (!tipActive() && underMouse()) QToolTip::hideText();
    return true;
}

bool CToolTipStatic::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (tipActive()) {
            QToolTip::showText(help->globalPos(), m_tipText, this, rect());
        } else {
            QToolTip::hideText();
        }
        // Reported as handled even without a tip, so the event does not go on to the parent.
        return true;
    }
    // Either change can alter whether the text is cut.
    if (event->type() == QEvent::Resize || event->type() == QEvent::FontChange) UpdateTip();
    return QWidget::event(event);
}

void CToolTipStatic::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(m_textColor);
    const std::string shown =
        CutWithEllipsis(m_fullText.toStdString(), width(), MeasureWith(font()));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     QString::fromStdString(shown));
}
