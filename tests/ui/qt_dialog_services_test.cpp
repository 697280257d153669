// SPDX-License-Identifier: AGPL-3.0-or-later
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "qt_test_support.h"
#include "ui/qt/qt_dialog_services.h"

// The desktop's dialogs as the program shows them, answered by the test.
class QtDialogServicesTest : public QObject {
    Q_OBJECT

    QtDialogServices m_services;

    // Opens one kind of message box through a member pointer and checks its caption, text and
    // icon. The answer is registered before the call, since the call blocks until the box is
    // closed.
    void VerifyMessageBox(QMessageBox::Icon icon,
                          void (QtDialogServices::*show)(const std::string&)) {
        QString caption;
        QString text;
        QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
        WhenModalOpens([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            caption = box->windowTitle();
            text = box->text();
            shownIcon = box->icon();
            // The click ends the box's event loop and lets the show call return, so everything
            // needed from the box is read before it.
            box->button(QMessageBox::Ok)->click();
        });
        (m_services.*show)("first line\nsecond line");
        // Compared after the call has returned: a failed check inside the answer would leave it
        // before the click, with the box still open.
        QCOMPARE(caption, QStringLiteral("Scrivanto"));
        QCOMPARE(text, QStringLiteral("first line\nsecond line"));
        QCOMPARE(shownIcon, icon);
    }

private slots:
    // The product's name, not the executable's.
    void errorsAndWarningsCarryTheProductNameAndTheirIcon() {
        // Qt takes this name from the executable by default. It differs from the expected caption,
        // so the caption can't have come from it.
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("qt_dialog_services_test"));
        VerifyMessageBox(QMessageBox::Critical, &QtDialogServices::ShowError);
        VerifyMessageBox(QMessageBox::Warning, &QtDialogServices::ShowWarning);
        VerifyMessageBox(QMessageBox::Information, &QtDialogServices::ShowInformation);
    }

    void folderChooserStartsAtTheFolderAndReturnsTheChoice() {
        const QString start = QDir::tempPath();
        QString startShown;
        WhenModalOpens([&](QWidget* modal) {
            auto* chooser = qobject_cast<QFileDialog*>(modal);
            QVERIFY(chooser);
            // Read before the selection below, which could move the chooser to another directory.
            startShown = chooser->directory().absolutePath();
            chooser->selectFile(start);
            // accept is protected in QFileDialog but public in QDialog. The call is virtual, so
            // the file dialog's own accept still runs.
            static_cast<QDialog*>(chooser)->accept();
        });
        QCOMPARE(m_services.ChooseFolder(start.toStdString()), start.toStdString());
        QCOMPARE(startShown, start);

        // A cancelled chooser gives no value at all, rather than an empty path.
        WhenModalOpens([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
        QCOMPARE(m_services.ChooseFolder(start.toStdString()), std::nullopt);
    }

    void saveDialogStartsInTheGivenFolder() {
        const QString start = QDir::tempPath();
        QString startShown;
        // Only the starting folder matters here, so the dialog is rejected as soon as that is
        // read.
        WhenModalOpens([&](QWidget* modal) {
            startShown = qobject_cast<QFileDialog*>(modal)->directory().absolutePath();
            qobject_cast<QDialog*>(modal)->reject();
        });
        m_services.AskOutputPath("Report.pdf", start.toStdString());
        QCOMPARE(startShown, start);
    }

    void cancelledSaveDialogGivesNothing() {
        WhenModalOpens([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
        QCOMPARE(m_services.AskOutputPath("Report.pdf", {}), std::nullopt);
    }
};

QTEST_MAIN(QtDialogServicesTest)
#include "qt_dialog_services_test.moc"
