// SPDX-License-Identifier: AGPL-3.0-or-later
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "fake_dialog_services.h"
#include "qt_test_support.h"
#include "settings/password_limits.h"
#include "ui/dialog_templates.h"
#include "ui/permission_boxes.h"
#include "ui/qt/dialog_pdf_security.h"

// Drives a real CDialogPDFSecurity with key and mouse events, with a fake in place of the message
// boxes so that the errors can be read as a list. init resets the record and the fake and opens a
// dialog on them; a test that needs other starting values changes m_settings and calls Open again.
// The password boxes write their flags at once, while the passwords themselves are stored on OK
// after the checks. Cancel and a refused OK may then take a flag back, which several tests follow
// through the shared record.
class SecurityDialogTest : public QObject {
    Q_OBJECT

    ConversionSettings m_settings;
    // Records the errors instead of showing them, so no test blocks on a message box. Like the
    // settings it is declared before the dialog that uses it.
    FakeDialogServices m_services;
    std::unique_ptr<CDialogPDFSecurity> m_dialog;

    QLineEdit* Edit(int id) const { return FindControl<QLineEdit>(*m_dialog, id); }
    QCheckBox* Box(int id) const { return FindControl<QCheckBox>(*m_dialog, id); }
    void Click(int id) { QTest::mouseClick(FindControl<QWidget>(*m_dialog, id), Qt::LeftButton); }
    // Replaces the text by typing, so the edit gets real key events. The box that governs the edit
    // has to be ticked first, because the edit is disabled until then.
    void Type(int id, const QString& text) {
        Edit(id)->clear();
        QTest::keyClicks(Edit(id), text);
    }
    void Open() {
        // Builds the new dialog from the present settings and then destroys the old one, if there
        // is one. A change to m_settings shows in the controls only after this.
        m_dialog = std::make_unique<CDialogPDFSecurity>(m_settings, m_services);
        QVERIFY(ShowActive(*m_dialog));
    }

private slots:
    void initTestCase() { UseFixedFonts(); }

    void init() {
        m_settings = {};
        m_settings.disallowCopy = 1;
        // Drops the errors recorded by the previous test.
        m_services = {};
        Open();
    }

    void cleanup() { m_dialog.reset(); }

    void opensMaskedWithEnablingAndFocusOnOk() {
        QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Scrivanto - PDF Security"));
        // Both password flags are 0 after init, so the four edits and the permission boxes start
        // disabled.
        for (const int id : {ctl::kOpenPassword, ctl::kOpenPasswordRepeat, ctl::kOwnerPassword,
                             ctl::kOwnerPasswordRepeat}) {
            QCOMPARE(Edit(id)->echoMode(), QLineEdit::Password);
            QVERIFY(!Edit(id)->isEnabled());
        }
        for (const int id : kPermissionBoxes) QVERIFY(!Box(id)->isEnabled());
        // The stored disallowCopy of 1 shows in this box although the box is disabled.
        QVERIFY(Box(1030)->isChecked());
        QVERIFY(Box(ctl::kOpenRequired)->isEnabled());
        QCOMPARE(QApplication::focusWidget(), FindControl<QWidget>(*m_dialog, ctl::kOk));
    }

    void tabOrder() {
        // Tab skips disabled widgets, so both groups are enabled before the order is walked.
        Click(ctl::kOpenRequired);
        Click(ctl::kOwnerRequired);
        // The clicks may have moved the focus, and the walk below counts from OK.
        FindControl<QWidget>(*m_dialog, ctl::kOk)->setFocus();
        const int order[] = {ctl::kCancel, 1024, 1028, 1020, 1021, 1022, 1023, 1029, 1030,
                             1031,         1032, 1033, 1034, 1035, 1036, 1038, 1037, ctl::kOk};
        for (const int id : order) {
            // The key goes to whichever widget has the focus, so each step starts where the last
            // one ended.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), ControlName(id));
        }
    }

    void passwordBoxesActAtOnceAndEnableTheirControls() {
        Click(ctl::kOpenRequired);
        QCOMPARE(m_settings.useOpenPassword, 1);
        QVERIFY(Edit(ctl::kOpenPassword)->isEnabled());
        QVERIFY(!Edit(ctl::kOwnerPassword)->isEnabled());
        Click(ctl::kOwnerRequired);
        QCOMPARE(m_settings.useOwnerPassword, 1);
        QVERIFY(Edit(ctl::kOwnerPasswordRepeat)->isEnabled());
        QVERIFY(Box(1036)->isEnabled());
        // This flag too is in the record right after the click, with no OK.
        Click(ctl::kAlwaysSecurity);
        QCOMPARE(m_settings.keepPermissions, 1);
    }

    void storedFlagOtherThanOneEnablesItsControls() {
        // Any value but 0 has to count as ticked, both for the box and for the edits it enables.
        // The stored password fills the repeat edit as well.
        m_settings.useOwnerPassword = 3;
        m_settings.ownerPassword = "owner";
        Open();
        QVERIFY(Box(ctl::kOwnerRequired)->isChecked());
        QVERIFY(Edit(ctl::kOwnerPassword)->isEnabled());
        QCOMPARE(Edit(ctl::kOwnerPasswordRepeat)->text(), QStringLiteral("owner"));
    }

    void emptyOpenPasswordKeepsTheDialogOpen() {
        Click(ctl::kOpenRequired);
        Click(1030);  // permission boxes are disabled, but their state is stored
        Click(ctl::kOk);
        QCOMPARE(m_services.errors, Strings{"Please set your Open Document Password."});
        QVERIFY(m_dialog->isVisible());
        // The refused OK takes the flag in the record back to 0, while the box stays ticked. The
        // two differ until the next OK reads the box again.
        QCOMPARE(m_settings.useOpenPassword, 0);
        QVERIFY(Box(ctl::kOpenRequired)->isChecked());
        QCOMPARE(m_settings.disallowCopy, 1);

        Type(ctl::kOpenPassword, QStringLiteral("Secret"));
        Type(ctl::kOpenPasswordRepeat, QStringLiteral("secret"));
        m_services.errors.clear();
        Click(ctl::kOk);  // the box is read again, then the case-different repeat fails
        // Only the last error is compared, since leaving the repeat edit can add a warning of its
        // own before OK reports.
        QCOMPARE(m_services.errors.back(), "The specified Open Document Password does not match.");

        Type(ctl::kOpenPasswordRepeat, QStringLiteral("Secret"));
        Click(ctl::kOk);
        QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
        QCOMPARE(m_settings.useOpenPassword, 1);
        QCOMPARE(m_settings.openPassword, "Secret");
    }

    void validOpenButEmptyOwnerStoresTheOpenPassword() {
        Click(ctl::kOpenRequired);
        Click(ctl::kOwnerRequired);
        Type(ctl::kOpenPassword, QStringLiteral("open1"));
        Type(ctl::kOpenPasswordRepeat, QStringLiteral("open1"));
        // Clears what the typing may have raised, so the list below holds only the message from
        // OK.
        m_services.errors.clear();
        QTest::keyClick(Edit(ctl::kOpenPasswordRepeat), Qt::Key_Return);
        QCOMPARE(m_services.errors, Strings{"Please set your Owner Password."});
        // The open password is checked and stored before the owner password is looked at. A
        // refused OK can therefore leave the first one changed and only the owner flag dropped.
        QCOMPARE(m_settings.openPassword, "open1");
        QCOMPARE(m_settings.useOwnerPassword, 0);
        QVERIFY(m_dialog->isVisible());
    }

    // A password longer than every reader takes is refused on OK with the
    // reason, before any conversion can use it.
    void passwordTooLongForAReaderKeepsTheDialogOpenWithTheReason() {
        Click(ctl::kOpenRequired);
        // One character over the limit, the shortest text that must be refused for its length.
        const QString tooLong(int(kLongestPassword) + 1, QLatin1Char('x'));
        Type(ctl::kOpenPassword, tooLong);
        Type(ctl::kOpenPasswordRepeat, tooLong);
        Click(ctl::kOk);
        QCOMPARE(m_services.errors,
                 Strings{*PasswordRefusal(PasswordRole::Open, EncryptionMethod::Aes256,
                                          tooLong.toStdString())});
        QVERIFY(m_dialog->isVisible());
        // The click on the box had set this to 1, and the refusal sets it back.
        QCOMPARE(m_settings.useOpenPassword, 0);
        QCOMPARE(m_settings.openPassword, "");
    }

    void leavingARepeatFieldWarnsOnlyOnDifference() {
        Click(ctl::kOpenRequired);
        // Two empty edits are equal, so leaving the field is silent, although OK would refuse the
        // empty password.
        Edit(ctl::kOpenPasswordRepeat)->setFocus();
        QTest::keyClick(Edit(ctl::kOpenPasswordRepeat), Qt::Key_Tab);  // both empty
        QVERIFY(m_services.errors.empty());
        Type(ctl::kOpenPassword, QStringLiteral("abc"));
        Edit(ctl::kOpenPasswordRepeat)->setFocus();
        QTest::keyClicks(Edit(ctl::kOpenPasswordRepeat), QStringLiteral("abd"));
        QTest::keyClick(Edit(ctl::kOpenPasswordRepeat), Qt::Key_Tab);
        QCOMPARE(m_services.errors, Strings{"The specified Open Passwords do not match."});
        QCOMPARE(m_settings.openPassword, "");  // a warning only
        // The focus moves on in spite of the warning, so the user is not held in the field.
        QVERIFY(QApplication::focusWidget() != Edit(ctl::kOpenPasswordRepeat));
    }

    void cancelResetsAFlagWithoutStoredPassword() {
        // Ticking stores 1 at once, but no password is stored with it, so Cancel has to put the
        // flag back to 0.
        Click(ctl::kOpenRequired);
        Click(ctl::kCancel);
        QCOMPARE(m_dialog->result(), int(QDialog::Rejected));
        QCOMPARE(m_settings.useOpenPassword, 0);

        // With a password in the record the flag may stay: the same click, ended by Escape this
        // time, leaves it at 1.
        m_settings.openPassword = "kept";
        Open();
        Click(ctl::kOpenRequired);
        QTest::keyClick(m_dialog.get(), Qt::Key_Escape);
        QCOMPARE(m_settings.useOpenPassword, 1);
        QCOMPARE(m_settings.openPassword, "kept");
    }
};

QTEST_MAIN(SecurityDialogTest)
#include "security_dialog_test.moc"
