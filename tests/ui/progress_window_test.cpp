// SPDX-License-Identifier: AGPL-3.0-or-later
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include "job_run_support.h"
#include "qt_test_support.h"
#include "tests/support/pdf_inspect.h"
#include "ui/dialog_templates.h"
#include "ui/qt/progress_window.h"
#include "ui/qt/tool_tip_static.h"

namespace {

// A job of `pages` pages that announces its page count. Each page keeps the
// interpreter busy for a while, so the run is long while the job is read,
// whatever the speed of the machine.
QString WriteJob(const QTemporaryDir& home, int pages) {
    QByteArray job = "%!PS-Adobe-3.0\n%%Title: Long Report\n%%Pages: " + QByteArray::number(pages) +
                     "\n%%EndComments\n";
    for (int page = 1; page <= pages; ++page)
        job += "%%Page: " + QByteArray::number(page) + " " + QByteArray::number(page) +
               "\n0 1 60000 { pop } for /Helvetica findfont 20 scalefont setfont 72 700 moveto "
               "(Page " +
               QByteArray::number(page) + ") show showpage\n";
    job += "%%EOF\n";
    const QString path = home.path() + "/job.ps";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(job) != job.size()) return {};
    return path;
}

// Watches every window the application shows for the progress window: what
// it said, and optionally presses its Cancel button the first time.
class ProgressWatcher : public QObject {
public:
    explicit ProgressWatcher(bool cancel) : m_cancel(cancel) { qApp->installEventFilter(this); }
    ~ProgressWatcher() override { qApp->removeEventFilter(this); }

    bool seen = false;
    QString caption;
    QString title;
    QString lastPages;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = qobject_cast<QWidget*>(watched);
        if (!window || window->objectName() != QStringLiteral("ProgressWindow")) return false;
        if (event->type() == QEvent::Show) {
            seen = true;
            caption = window->windowTitle();
            title = FindControl<CToolTipStatic>(*window, ctl::kProgressTitle)->fullText();
            if (m_cancel) window->findChild<QAbstractButton*>()->click();
        }
        if (auto* pages = FindControl<QLabel>(*window, ctl::kProgressPages))
            if (!pages->text().isEmpty()) lastPages = pages->text();
        return false;
    }

private:
    bool m_cancel;
};

// Picks "DoNothing" and "Create PDF", then saves as `target`; `converting`,
// when given, starts as the save dialog closes.
void CreatePdfAs(const QString& target, QElapsedTimer* converting = nullptr) {
    WhenModalOpens([target, converting](QWidget* mainDialog) {
        auto* afterFinished = FindControl<QComboBox>(*mainDialog, ctl::kAfterFinished);
        afterFinished->setFocus();
        QTest::keyClick(afterFinished, Qt::Key_End);
        WhenModalOpens([target, converting](QWidget* save) {
            static_cast<QFileDialog*>(save)->selectFile(target);
            static_cast<QDialog*>(save)->accept();
            if (converting) converting->start();
        });
        QTest::mouseClick(FindControl<QWidget>(*mainDialog, ctl::kOk), Qt::LeftButton);
    });
}

}  // namespace

// The progress window of a whole job-mode run, with Ghostscript converting
// in this process.
class ProgressWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Every way of saying "stop" reaches the presenter, and the window then
    // says so and offers Cancel no more, as the Windows one does.
    void cancelSaysCancellingAndOffersCancelNoMore_data() {
        QTest::addColumn<int>("way");
        QTest::newRow("Cancel button") << 0;
        QTest::newRow("Escape") << 1;
        QTest::newRow("close box") << 2;
    }

    void cancelSaysCancellingAndOffersCancelNoMore() {
        QFETCH(int, way);
        QtProgressView view;
        ProgressRules::Clock::time_point now{};
        bool abandoned = false;
        ProgressPresenter presenter(
            view, [&] { abandoned = true; }, [&] { return now; });
        presenter.Begin(QString::fromUtf8("Отчёты 2026").toStdString(), 0);
        now += ProgressRules::kShowAfter;
        QVERIFY(presenter.Continue(1));
        QWidget* window = nullptr;
        for (QWidget* shown : QApplication::topLevelWidgets())
            if (shown->isVisible() && shown->objectName() == QStringLiteral("ProgressWindow"))
                window = shown;
        QVERIFY(window);
        auto* cancel = FindControl<QAbstractButton>(*window, ctl::kCancel);
        QVERIFY(cancel->isEnabled());

        if (way == 0) cancel->click();
        if (way == 1) QTest::keyClick(window, Qt::Key_Escape);
        if (way == 2) window->close();
        now += ProgressRules::kRefreshEvery;
        QVERIFY(!presenter.Continue(2));
        QCOMPARE(FindControl<QLabel>(*window, ctl::kProgressPages)->text(),
                 QString::fromUtf8("Cancelling\u2026"));
        QVERIFY(!cancel->isEnabled());
        QVERIFY(window->isVisible());
        presenter.End();
        QVERIFY(!abandoned);
    }

    void shortJobShowsNoWindow() {
        QTemporaryDir home;
        QVERIFY(PrepareJobRun(home.path(), QStringLiteral(SCRIVANTO_SAMPLE_JOB)));
        ProgressWatcher watcher(false);
        QElapsedTimer converting;
        CreatePdfAs(home.path() + "/Short.pdf", &converting);
        QCOMPARE(RunDialogProgram(), ExitStatus::Done);
        QVERIFY(QFile::exists(home.path() + "/Short.pdf"));
        // On a machine too busy to convert two pages within the half second
        // the window rightly appears; that says nothing about short jobs.
        if (converting.elapsed() >= 500) QSKIP("the sample took half a second or more");
        QVERIFY(!watcher.seen);
    }

    void longJobShowsTitleAndPagesToTheEnd() {
        QTemporaryDir home;
        const int pages = 1000;
        QVERIFY(PrepareJobRun(home.path(), WriteJob(home, pages)));
        ProgressWatcher watcher(false);
        CreatePdfAs(home.path() + "/Long.pdf");
        QCOMPARE(RunDialogProgram(), ExitStatus::Done);
        QVERIFY(watcher.seen);
        QCOMPARE(watcher.caption, QStringLiteral("Scrivanto"));
        QCOMPARE(watcher.title, QString::fromUtf8("Creating \u201cLong Report\u201d"));
        QVERIFY2(watcher.lastPages.endsWith(QStringLiteral(" of 1000 pages converted")),
                 qPrintable(watcher.lastPages));
        QCOMPARE(PdfInfoField(PdfInfo((home.path() + "/Long.pdf").toStdString()), "Pages"),
                 std::to_string(pages));
    }

    void cancelStopsTheRunAndLeavesNoFile() {
        QTemporaryDir home;
        QVERIFY(PrepareJobRun(home.path(), WriteJob(home, 1000)));
        ProgressWatcher watcher(true);
        CreatePdfAs(home.path() + "/Cancelled.pdf");
        QCOMPARE(RunDialogProgram(), ExitStatus::Cancelled);
        QVERIFY(watcher.seen);
        const QStringList left = QDir(home.path()).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(left, QStringList{QStringLiteral("job.ps")});
    }

    // A job that loops without reading never comes back to be told of
    // Cancel, yet the window answers and the run ends as cancelled within
    // the grace, leaving neither file nor run folder. The end is the
    // process's own, so the run goes on in a child of the test.
    void cancelEndsAJobThatLoopsWithoutReading() {
        QTemporaryDir home;
        const QString job = home.path() + "/endless.ps";
        QFile file(job);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("%!PS\n%%Title: Endless\n{ } loop\n");
        file.close();
        const QString temporary = home.path() + "/tmp";
        QVERIFY(QDir().mkpath(temporary));
        qputenv("TMPDIR", temporary.toUtf8());
        QVERIFY(PrepareJobRun(home.path(), job));

        const pid_t child = ::fork();
        if (child == 0) {
            ProgressWatcher watcher(true);
            CreatePdfAs(home.path() + QString::fromUtf8("/Отчёты 2026.pdf"));
            RunDialogProgram();
            // The run came back: Ghostscript was never left behind.
            ::_exit(99);
        }
        QVERIFY(child > 0);
        int status = 0;
        for (int tries = 0; tries < 600 && ::waitpid(child, &status, WNOHANG) == 0; ++tries)
            QTest::qWait(100);
        if (::waitpid(child, &status, WNOHANG) == 0) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            QFAIL("the run went on after Cancel");
        }
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), int(ExitStatus::Cancelled));
        QCOMPARE(QDir(home.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("endless.ps")});
        QStringList runFolders;
        QDirIterator entries(temporary, QDir::Dirs | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
        while (entries.hasNext())
            if (const QString path = entries.next(); path.contains(QStringLiteral("run-")))
                runFolders << path;
        QCOMPARE(runFolders, QStringList{});
    }
};

QTEST_MAIN(ProgressWindowTest)
#include "progress_window_test.moc"
