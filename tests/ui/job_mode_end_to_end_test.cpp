// SPDX-License-Identifier: AGPL-3.0-or-later
#include <fcntl.h>
#include <unistd.h>

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>

#include "app/scrivanto_app.h"
#include "qt_test_support.h"
#include "tests/support/pdf_inspect.h"
#include "ui/dialog_templates.h"
#include "ui/main_dialog_runner.h"

namespace {

// What the save dialog looked like when it opened.
struct SaveDialogSeen {
    QString title;
    QStringList filters;
    QString defaultSuffix;
    bool confirmsOverwrite = false;
    QString proposedName;
};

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
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
        qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
        const int job = ::open(SCRIVANTO_SAMPLE_JOB, O_RDONLY);
        QVERIFY(job >= 0);
        QVERIFY(::dup2(job, STDIN_FILENO) == STDIN_FILENO);
        ::close(job);

        const QString chosen = home.path() + "/Demo";  // the default suffix adds ".pdf"
        SaveDialogSeen seen;
        QString buttonText;
        WhenModalOpens([&](QWidget* mainDialog) {
            buttonText = FindControl<QWidget>(*mainDialog, ctl::kOk)->property("text").toString();
            auto* afterFinished = FindControl<QComboBox>(*mainDialog, ctl::kAfterFinished);
            afterFinished->setFocus();
            QTest::keyClick(afterFinished, Qt::Key_End);  // "DoNothing": no viewer in a test
            WhenModalOpens([&](QWidget* modal) {
                auto* save = qobject_cast<QFileDialog*>(modal);
                QVERIFY(save);
                seen = {save->windowTitle(), save->nameFilters(), save->defaultSuffix(),
                        !save->testOption(QFileDialog::DontConfirmOverwrite),
                        QFileInfo(save->selectedFiles().value(0)).fileName()};
                save->selectFile(chosen);
                static_cast<QDialog*>(save)->accept();
            });
            QTest::mouseClick(FindControl<QWidget>(*mainDialog, ctl::kOk), Qt::LeftButton);
        });

        CScrivantoApp& app = TheApp();
        const int code =
            app.InitInstance([](CScrivantoApp& self) { return RunMainDialog(self, 0, nullptr); });
        app.ExitInstance();

        QCOMPARE(code, 0);
        QCOMPARE(buttonText, QStringLiteral("Create PDF"));
        QCOMPARE(seen.title, QStringLiteral("Select a Filename to Save"));
        QCOMPARE(seen.filters, (QStringList{QStringLiteral("PDF Files (*.pdf)"),
                                            QStringLiteral("All Files (*)")}));
        QCOMPARE(seen.defaultSuffix, QStringLiteral("pdf"));
        QVERIFY(seen.confirmsOverwrite);
        QCOMPARE(seen.proposedName, QString::fromUtf8("Scrivanto Demo – Größe und Übersicht.pdf"));

        const std::string info = PdfInfo((chosen + ".pdf").toStdString());
        QCOMPARE(PdfInfoField(info, "Pages"), std::string("2"));
        QCOMPARE(app.m_outputFilePath, (chosen + ".pdf").toStdString());

        QFile settings(QString::fromStdString(app.m_settingsFilePath));
        QVERIFY(settings.open(QIODevice::ReadOnly));
        QVERIFY(settings.readAll().contains("AfterFinished=2"));
    }
};

QTEST_MAIN(JobModeEndToEndTest)
#include "job_mode_end_to_end_test.moc"
