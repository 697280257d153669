// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// A one-line label that cuts its text with "..." when it is wider than the
// label, and then offers the whole text in a tool tip. Measuring and
// painting both use the label's current font, so they always agree.
class CToolTipStatic : public QWidget {
    Q_OBJECT

public:
    // `templateText` becomes the text only while none was set before.
    explicit CToolTipStatic(const QString& templateText, QWidget* parent = nullptr);

    // Stores the text, updates the tip and repaints at once.
    void SetLabelText(const QString& text);
    // Activates the tip with the whole text exactly when the text is cut.
    bool UpdateTip();

    const QString& fullText() const { return m_fullText; }
    bool tipActive() const { return !m_tipText.isEmpty(); }
    const QString& tipText() const { return m_tipText; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_fullText;
    QColor m_textColor = Qt::black;
    QString m_tipText;  // empty while the tip is inactive
    bool m_tipReady = false;
};
