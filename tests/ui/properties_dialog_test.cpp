// SPDX-License-Identifier: AGPL-3.0-or-later
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "qt_test_support.h"
#include "ui/dialog_templates.h"
#include "ui/qt/dialog_pdf_properties.h"

// Drives a real CDialogPDFProperties with key and mouse events and checks what it leaves in the
// ConversionSettings record it was built on. Before each test init fills the record and then opens
// a new dialog on it, and cleanup destroys that dialog. The dialog writes back into m_settings, so
// the tests read the outcome there. They pin down two ways of storing: the four texts reach the
// record when the dialog is accepted, while the check box writes at each click, even if the dialog
// is cancelled later.
class PropertiesDialogTest : public QObject {
    Q_OBJECT

    ConversionSettings m_settings;
    // Declared after the record it writes to, so it is also destroyed before it.
    std::unique_ptr<CDialogPDFProperties> m_dialog;

    QLineEdit* Edit(int id) const { return FindControl<QLineEdit>(*m_dialog, id); }
    QCheckBox* Always() const { return FindControl<QCheckBox>(*m_dialog, ctl::kAlwaysProperties); }
    void Click(int id) {
        QTest::mouseClick(FindControl<QPushButton>(*m_dialog, id), Qt::LeftButton);
    }

private slots:
    void initTestCase() { UseFixedFonts(); }

    void init() {
        // Qt Test runs all the slots on one object, so values left by the previous test must be
        // wiped here.
        m_settings = {};
        m_settings.title = "Old Title";
        m_settings.author = "Old Author";
        m_settings.subject = "Old Subject";
        m_settings.keywords = "old, keys";
        m_settings.keepProperties = 1;
        // The record has to be filled first, because the dialog takes its texts from it when
        // built.
        m_dialog = std::make_unique<CDialogPDFProperties>(m_settings);
        QVERIFY(ShowActive(*m_dialog));
    }

    void cleanup() { m_dialog.reset(); }

    void opensWithTheRecordAndFocusOnOk() {
        QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Scrivanto - Document Properties"));
        QCOMPARE(Edit(ctl::kTitle)->text(), QStringLiteral("Old Title"));
        QCOMPARE(Edit(ctl::kKeywords)->text(), QStringLiteral("old, keys"));
        QVERIFY(Always()->isChecked());
        QCOMPARE(QApplication::focusWidget(), FindControl<QWidget>(*m_dialog, ctl::kOk));
    }

    void tabVisitsTheControlsInTemplateOrder() {
        // Focus starts on OK, so the first Tab lands on Cancel, and the eighth comes back to OK
        // and closes the circle.
        const int order[] = {ctl::kCancel,   ctl::kTitle,    ctl::kAuthor,
                             ctl::kSubject,  ctl::kKeywords, ctl::kAlwaysProperties,
                             ctl::kClearAll, ctl::kOk};
        for (const int id : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), ControlName(id));
        }
    }

    void enterInAnEditStoresTrimmedTexts() {
        Edit(ctl::kTitle)->clear();
        // Only the outer spaces go: the double space between the two words is still there in the
        // stored title.
        QTest::keyClicks(Edit(ctl::kTitle), QStringLiteral("  Quarterly  Report  "));
        // White space alone is trimmed to an empty text. It is set directly, so the tab is a
        // character here and not a key that moves the focus.
        Edit(ctl::kAuthor)->setText(QStringLiteral(" \t "));
        QTest::keyClick(Edit(ctl::kTitle), Qt::Key_Return);
        QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
        QCOMPARE(m_settings.title, "Quarterly  Report");
        QCOMPARE(m_settings.author, "");
        QCOMPARE(m_settings.subject, "Old Subject");
    }

    // Any value but 0 ticks this box, as the run keeps the texts for it.
    void strayAlwaysValueShowsTheBoxTicked() {
        // The dialog from init was built while the value was 1, so a second one is needed to see
        // the 5.
        m_settings.keepProperties = 5;
        const CDialogPDFProperties dialog(m_settings);
        QVERIFY(FindControl<QCheckBox>(dialog, ctl::kAlwaysProperties)->isChecked());
    }

    void clearAllThenCancelChangesNothing() {
        // A copy of the whole record, so that a change to any compared field shows up, not just
        // one to the texts.
        const ConversionSettings before = m_settings;
        Click(ctl::kClearAll);
        QCOMPARE(Edit(ctl::kSubject)->text(), QString());
        // Clear All empties the edits but leaves the box as it was.
        QVERIFY(Always()->isChecked());
        Click(ctl::kCancel);
        QCOMPARE(m_dialog->result(), int(QDialog::Rejected));
        QVERIFY(m_settings == before);
    }

    void clearAllThenOkStoresFourEmptyTexts() {
        Click(ctl::kClearAll);
        Click(ctl::kOk);
        QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
        // The joined string is empty only if each of the four parts is.
        QCOMPARE(m_settings.title + m_settings.author + m_settings.subject + m_settings.keywords,
                 "");
    }

    void boxActsAtOnceEvenWhenCancelled() {
        // init stored 1, so the box starts ticked: the click takes it to 0 and the Space key below
        // back to 1, both without OK.
        QTest::mouseClick(Always(), Qt::LeftButton);
        QCOMPARE(m_settings.keepProperties, 0);
        Always()->setFocus();
        QTest::keyClick(Always(), Qt::Key_Space);
        QCOMPARE(m_settings.keepProperties, 1);
        QTest::keyClick(m_dialog.get(), Qt::Key_Escape);
        QCOMPARE(m_dialog->result(), int(QDialog::Rejected));
        QCOMPARE(m_settings.keepProperties, 1);
        QCOMPARE(m_settings.title, "Old Title");
    }
};

QTEST_MAIN(PropertiesDialogTest)
#include "properties_dialog_test.moc"
