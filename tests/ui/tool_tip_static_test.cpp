// SPDX-License-Identifier: AGPL-3.0-or-later
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QTest>
#include <QToolTip>

#include "qt_test_support.h"
#include "ui/qt/tool_tip_static.h"

namespace {

// Checks that a label draws its text whole when it fits, cuts it with three dots when it does not,
// and offers the full text as a tool tip only in the second case. Drawing is compared pixel by
// pixel with an image the test paints itself in the label's font. The slots share one label,
// created in initTestCase, so each sets the width and text it needs before looking.
const QString kLong = QStringLiteral("Owner Password; Disallow User Set; Allow User Set;");

// The label as it should look: `shown` drawn from its top-left corner on the
// white background of its parent.
QImage Expected(const CToolTipStatic& label, const QString& shown) {
    // Has the same pixel format that LabelImage converts to, so that the comparison is about
    // pixels alone.
    QImage image(label.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(label.font());
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shown);
    return image;
}

}  // namespace

class ToolTipStaticTest : public QObject {
    Q_OBJECT

    QWidget m_parent;
    CToolTipStatic* m_label = nullptr;

    int TextWidth(const QString& text) const {
        return QFontMetrics(m_label->font()).horizontalAdvance(text);
    }

    // Grabs the parent and cuts the label's area out of it, so that the background behind the text
    // is part of the picture.
    QImage LabelImage() {
        return Grab(m_parent).copy(m_label->geometry()).convertToFormat(QImage::Format_RGB32);
    }

private slots:
    void initTestCase() {
        UseFixedFonts();
        // Expected fills its image with white, so the parent must paint white behind the label
        // too.
        QPalette white = m_parent.palette();
        white.setColor(QPalette::Window, Qt::white);
        m_parent.setPalette(white);
        m_parent.setAutoFillBackground(true);
        m_parent.resize(500, 40);
        m_label = new CToolTipStatic(QString(), &m_parent);
        m_label->move(10, 10);
        QVERIFY(ShowActive(m_parent));
    }

    void emptyTextPaintsNothingAndOffersNoTip() {
        m_label->resize(100, 14);
        m_label->SetLabelText(QString());
        QCOMPARE(LabelImage(), Expected(*m_label, QString()));
        QVERIFY(!m_label->tipActive());
    }

    void textAsWideAsTheLabelIsNotCut() {
        // The exact limit: a text as wide as the label still fits, and the next slot takes away
        // one pixel.
        m_label->resize(TextWidth(kLong), 14);
        m_label->SetLabelText(kLong);
        QVERIFY(!m_label->tipActive());
        QCOMPARE(m_label->tipText(), QString());
        QCOMPARE(LabelImage(), Expected(*m_label, kLong));
    }

    void onePixelTooWideIsCutWithEllipsisAndTipped() {
        m_label->resize(TextWidth(kLong) - 1, 14);
        m_label->SetLabelText(kLong);
        QVERIFY(m_label->tipActive());
        QCOMPARE(m_label->tipText(), kLong);
        // Works out the cut independently: characters go from the end one at a time until the rest
        // and the dots together fit the width.
        QString shown = kLong;
        while (TextWidth(shown + QStringLiteral("...")) > m_label->width()) shown.chop(1);
        QCOMPARE(LabelImage(), Expected(*m_label, shown + QStringLiteral("...")));
    }

    void restingMouseShowsTheWholeText() {
        m_label->resize(60, 14);
        m_label->SetLabelText(kLong);
        // Stands in for a resting mouse, so the test need not move the pointer or wait for the
        // hover delay.
        QHelpEvent rest(QEvent::ToolTip, QPoint(5, 5), m_label->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(m_label, &rest);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), kLong);
        // The tip is shared by the whole application and would otherwise stay up into the next
        // slot.
        QToolTip::hideText();
    }

    void shortTextDeactivatesAndLongReactivates() {
        m_label->resize(60, 14);
        m_label->SetLabelText(kLong);
        QVERIFY(m_label->tipActive());
        m_label->SetLabelText(QStringLiteral("Title;"));
        QVERIFY(!m_label->tipActive());
        QCOMPARE(m_label->tipText(), QString());
        // Polls, because a tip may take a moment to disappear.
        QTRY_VERIFY(!QToolTip::isVisible());
        QHelpEvent rest(QEvent::ToolTip, QPoint(5, 5), m_label->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(m_label, &rest);
        // Gives a wrongly requested tip time to appear; polling for "not visible" would succeed at
        // once and prove nothing.
        QTest::qWait(50);
        QVERIFY(!QToolTip::isVisible());
        const QString other = QStringLiteral("Title; Author; Subject; Keywords;");
        m_label->SetLabelText(other);
        QVERIFY(m_label->tipActive());
        QCOMPARE(m_label->tipText(), other);
    }

    void templateTextIsTheStartingText() {
        const CToolTipStatic label(QStringLiteral("from template"), &m_parent);
        QCOMPARE(label.fullText(), QStringLiteral("from template"));
    }
};

QTEST_MAIN(ToolTipStaticTest)
#include "tool_tip_static_test.moc"
