// SPDX-License-Identifier: AGPL-3.0-or-later
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>

#include "job_run_support.h"
#include "qt_test_support.h"
#include "tests/support/pdf_inspect.h"
#include "ui/dialog_templates.h"

namespace {

// What the save dialog looked like when it opened.
struct SaveDialogSeen {
    QString title;
    QStringList filters;
    QString defaultSuffix;
    bool confirmsOverwrite = false;
    QString proposedName;
    QString startFolder;
};

// A private home with the sample job on standard input.
bool PrepareRun(const QTemporaryDir& home) {
    return PrepareJobRun(home.path(), QStringLiteral(SCRIVANTO_SAMPLE_JOB));
}

QByteArray SettingsFileOf(const QTemporaryDir& home) {
    QFile settings(home.path() + "/config/Tavrol/Scrivanto/Settings.ini");
    return settings.open(QIODevice::ReadOnly) ? settings.readAll() : QByteArray();
}

// True while Ghostscript's library is mapped into this process.
bool GhostscriptMapped() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libgs.so");
}

}  // namespace

// A whole job-mode run in this process: the sample job on standard input,
// the main dialog and the save dialog answered by the test, the PDF written
// by Ghostscript and the settings written at exit.
class JobModeEndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void createPdfFromStandardInput() {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QVERIFY(PrepareRun(home));

        const QString chosen = home.path() + "/Demo";  // the default suffix adds ".pdf"
        SaveDialogSeen seen;
        QString buttonText;
        bool ghostscriptBeforeCreate = true;
        WhenModalOpens([&](QWidget* mainDialog) {
            ghostscriptBeforeCreate = GhostscriptMapped();
            buttonText = FindControl<QWidget>(*mainDialog, ctl::kOk)->property("text").toString();
            auto* afterFinished = FindControl<QComboBox>(*mainDialog, ctl::kAfterFinished);
            afterFinished->setFocus();
            QTest::keyClick(afterFinished, Qt::Key_End);  // "DoNothing": no viewer in a test
            WhenModalOpens([&](QWidget* modal) {
                auto* save = qobject_cast<QFileDialog*>(modal);
                QVERIFY(save);
                seen = {save->windowTitle(),
                        save->nameFilters(),
                        save->defaultSuffix(),
                        !save->testOption(QFileDialog::DontConfirmOverwrite),
                        QFileInfo(save->selectedFiles().value(0)).fileName(),
                        save->directory().absolutePath()};
                save->selectFile(chosen);
                static_cast<QDialog*>(save)->accept();
            });
            QTest::mouseClick(FindControl<QWidget>(*mainDialog, ctl::kOk), Qt::LeftButton);
        });

        QCOMPARE(RunDialogProgram(), ExitStatus::Done);
        // The dialog opened without Ghostscript; the conversion loaded it.
        QVERIFY(!ghostscriptBeforeCreate);
        QCOMPARE(buttonText, QStringLiteral("Create PDF"));
        QCOMPARE(seen.title, QStringLiteral("Select a Filename to Save"));
        QCOMPARE(seen.filters, (QStringList{QStringLiteral("PDF Files (*.pdf)"),
                                            QStringLiteral("All Files (*)")}));
        QCOMPARE(seen.defaultSuffix, QStringLiteral("pdf"));
        QVERIFY(seen.confirmsOverwrite);
        QCOMPARE(seen.proposedName, QString::fromUtf8("Scrivanto Demo – Größe und Übersicht.pdf"));

        const std::string info = PdfInfo((chosen + ".pdf").toStdString());
        QCOMPARE(PdfInfoField(info, "Pages"), std::string("2"));
        QVERIFY(SettingsFileOf(home).contains("AfterFinished=2"));
        // Never saved before: the documents folder (here the home folder);
        // the next save dialog starts where this PDF went.
        QCOMPARE(seen.startFolder, home.path());
        QVERIFY(SettingsFileOf(home).contains(("LastFolder=" + home.path() + "/").toUtf8()));
    }

    // Closing the dialog or the save dialog converts nothing, says so in the
    // exit status, and still keeps the settings.
    void cancelledRunsEndAsCancelled() {
        for (const bool atSaveDialog : {false, true}) {
            QTemporaryDir home;
            QVERIFY(home.isValid());
            QVERIFY(PrepareRun(home));
            WhenModalOpens([&](QWidget* mainDialog) {
                auto* compatibility = FindControl<QComboBox>(*mainDialog, ctl::kCompatibility);
                compatibility->setFocus();
                QTest::keyClick(compatibility, Qt::Key_End);
                if (!atSaveDialog) {
                    QTest::mouseClick(FindControl<QWidget>(*mainDialog, ctl::kCancel),
                                      Qt::LeftButton);
                    return;
                }
                WhenModalOpens([](QWidget* save) { static_cast<QDialog*>(save)->reject(); });
                QTest::mouseClick(FindControl<QWidget>(*mainDialog, ctl::kOk), Qt::LeftButton);
            });
            QCOMPARE(RunDialogProgram(), ExitStatus::Cancelled);
            QVERIFY(SettingsFileOf(home).contains("PDFCompatibility=6"));
            QVERIFY(QDir(home.path()).entryList({"*.pdf"}).isEmpty());
        }
    }
};

QTEST_MAIN(JobModeEndToEndTest)
#include "job_mode_end_to_end_test.moc"
