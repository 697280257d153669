// SPDX-License-Identifier: AGPL-3.0-or-later
// The "DoNothing" end of a conversion against a notification service of the
// test's own, on a private session bus, with a stand-in folder opener.
#include <sys/stat.h>

#include <QDBusConnection>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "convert/after_finish.h"

namespace {

// Answers org.freedesktop.Notifications and remembers the last notification.
class NotificationListener : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    // The wait in the test polls this. Notify runs on the same event loop, so once the count is
    // above zero the four strings below are filled in too.
    int received = 0;
    QString appName;
    QString summary;
    QString body;
    QStringList actions;

public slots:
    uint Notify(const QString& app, uint, const QString&, const QString& summaryText,
                const QString& bodyText, const QStringList& actionList, const QVariantMap&, int) {
        ++received;
        appName = app;
        summary = summaryText;
        body = bodyText;
        actions = actionList;
        // The id the sender gets for its notification. The ActionInvoked signal emitted later must
        // carry the same 7 to be matched to it.
        return 7;
    }
    QStringList GetCapabilities() { return {QStringLiteral("actions"), QStringLiteral("body")}; }
    // Qt sends non-const reference parameters back as further output values, so the D-Bus reply
    // holds four strings: the returned name first, then these three.
    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion) {
        vendor = QStringLiteral("test");
        version = QStringLiteral("1");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("listener");
    }
    // As a real service does, a closed notification is announced, which is
    // what a waiting sender ends on.
    void CloseNotification(uint id) { emit NotificationClosed(id, 3); }

signals:
    void ActionInvoked(uint id, const QString& actionKey);
    void NotificationClosed(uint id, uint reason);
};

// Offers no output path and gathers errors, warnings and information in one list, so a single
// isEmpty() check proves that nothing was reported through the UI.
class NoUi : public ConversionUi {
public:
    std::optional<std::string> AskOutputPath(const std::string&, const std::string&) override {
        return std::nullopt;
    }
    void ShowError(const std::string& text) override { messages << QString::fromStdString(text); }
    void ShowWarning(const std::string& text) override { ShowError(text); }
    void ShowInformation(const std::string& text) override { ShowError(text); }
    QStringList messages;
};

}  // namespace

// Qt Test runs initTestCase first and cleanupTestCase last. The tests between them share the
// private bus and the tools folder, and their order matters: the second one counts on the first
// having given up the service name.
class NotificationTest : public QObject {
    Q_OBJECT

    QProcess m_bus;
    QTemporaryDir m_tools;

private slots:
    void initTestCase() {
        // With --nofork the daemon stays the direct child of m_bus, so the kill at the end reaches
        // it. The address it prints is the only way to learn where it listens.
        m_bus.start(QStringLiteral("dbus-daemon"),
                    {QStringLiteral("--session"), QStringLiteral("--nofork"),
                     QStringLiteral("--print-address")});
        QVERIFY(m_bus.waitForStarted());
        // canReadLine() turns true only once a whole line has arrived, so the address is never
        // read half written.
        QVERIFY(QTest::qWaitFor([this] { return m_bus.canReadLine(); }, 10000));
        const QByteArray address = m_bus.readLine().trimmed();
        QVERIFY(!address.isEmpty());
        // Set before anything connects to the session bus; child processes inherit it, so they too
        // reach the private bus and not the desktop's.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        // The folder opener records what it was asked to open.
        QFile opener(m_tools.filePath(QStringLiteral("xdg-open")));
        QVERIFY(opener.open(QIODevice::WriteOnly));
        // $0 is the script's own path, so the log lands beside it as xdg-open.log. Appending means
        // that a second opening would show up as a second line.
        opener.write("#!/bin/sh\necho \"$@\" >> \"$0.log\"\n");
        // Closing writes out the buffer, and Linux refuses to run a file that is still open for
        // writing.
        opener.close();
        ::chmod(opener.fileName().toLocal8Bit().constData(), 0755);
        qputenv("PATH", m_tools.path().toLocal8Bit() + ":" + qgetenv("PATH"));
    }

    void cleanupTestCase() {
        m_bus.kill();
        m_bus.waitForFinished();
    }

    void doNothingSaysWhereThePdfIsAndItsActionOpensTheFolder() {
        QDBusConnection bus = QDBusConnection::connectToBus(
            QString::fromLocal8Bit(qgetenv("DBUS_SESSION_BUS_ADDRESS")),
            QStringLiteral("listener"));
        QVERIFY(bus.isConnected());
        NotificationListener listener;
        // The object is registered before the name is claimed, so a sender that sees the service
        // can already call it. Exporting the signals is what carries ActionInvoked onto the bus.
        QVERIFY(bus.registerObject(
            QStringLiteral("/org/freedesktop/Notifications"), &listener,
            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
        QVERIFY(bus.registerService(QStringLiteral("org.freedesktop.Notifications")));

        // Quotes, a command substitution and markup in the names stay text.
        NoUi ui;
        RunAfterFinishedAction(2, "/srv/José's $(id)/Отчёты <2026> & more.pdf", ui);
        // The listener answers from this thread's event loop, which qWaitFor keeps running; a
        // plain sleep would leave the call unanswered.
        QVERIFY(QTest::qWaitFor([&] { return listener.received > 0; }, 10000));
        QCOMPARE(listener.appName, QStringLiteral("Scrivanto"));
        QCOMPARE(listener.summary, QStringLiteral("PDF saved"));
        // Only the markup characters are escaped: < becomes &lt; and & becomes &amp;, while the
        // apostrophe and $(id) arrive unchanged.
        QCOMPARE(listener.body, QStringLiteral("The PDF was saved as /srv/José's $(id)/Отчёты "
                                               "&lt;2026&gt; &amp; more.pdf"));
        QCOMPARE(listener.actions,
                 (QStringList{QStringLiteral("open-folder"), QStringLiteral("Open Folder")}));
        QVERIFY(ui.messages.isEmpty());

        // The user picks the action, once: the folder opens.
        emit listener.ActionInvoked(7, QStringLiteral("open-folder"));
        QFile opened(m_tools.filePath(QStringLiteral("xdg-open.log")));
        // The shell creates the log before echo writes to it, so the file's existence alone isn't
        // enough to wait for.
        QVERIFY(QTest::qWaitFor([&] { return opened.exists() && opened.size() > 0; }, 10000));
        QVERIFY(opened.open(QIODevice::ReadOnly));
        // An exact match covers three things: the folder without the file name, $(id) not
        // expanded, and a single line, hence a single opening.
        QCOMPARE(QString::fromUtf8(opened.readAll()), QStringLiteral("/srv/José's $(id)/\n"));
        bus.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
    }

    // With no notification service on the bus the notifier has nothing to
    // wait for: it ends, and opens nothing.
    void withoutAServiceTheNotifierEnds() {
        // A log left by the test before would make the last check fail.
        QFile::remove(m_tools.filePath(QStringLiteral("xdg-open.log")));
        QProcess notifier;
        notifier.start(QCoreApplication::applicationDirPath() + QStringLiteral("/scrivanto-notify"),
                       {QStringLiteral("PDF saved"), QStringLiteral("The PDF was saved as x"),
                        QStringLiteral("/srv/pdf/")});
        // False if the program is still running after 30 seconds, so a notifier that waits for
        // ever fails here.
        QVERIFY(notifier.waitForFinished(30000));
        QCOMPARE(notifier.exitStatus(), QProcess::NormalExit);
        QCOMPARE(notifier.exitCode(), 1);
        QVERIFY(!QFile::exists(m_tools.filePath(QStringLiteral("xdg-open.log"))));
    }
};

QTEST_GUILESS_MAIN(NotificationTest)
#include "notification_test.moc"
