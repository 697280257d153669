// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ui/qt/saved_notification.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QVariantMap>

#include <utility>

#include "platform/desktop_shell.h"

namespace {

// Shows one notification over D-Bus and waits for what the user does with it. Show subscribes to
// the service's signals, sends the message and stores the returned id in m_id; the slots compare
// each signal with that id and quit the event loop on a match. The caller must enter the loop only
// after Show returned true.
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kOpenFolder = QStringLiteral("open-folder");

}  // namespace

SavedNotification::SavedNotification(QString summary, QString body, std::string folder)
    : m_summary(std::move(summary)), m_body(std::move(body)), m_folder(std::move(folder)) {}

bool SavedNotification::Show() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    // Listening before the call, so an answer that comes at once is heard.
    bus.connect(kService, kPath, kService, QStringLiteral("ActionInvoked"), this,
                SLOT(OnActionInvoked(uint, QString)));
    bus.connect(kService, kPath, kService, QStringLiteral("NotificationClosed"), this,
                SLOT(OnClosed(uint, uint)));
    // Once the service has left the bus, no closing signal can arrive, so its departure has to end
    // the loop itself.
    auto* watcher =
        new QDBusServiceWatcher(kService, bus, QDBusServiceWatcher::WatchForUnregistration, this);
    connect(watcher, &QDBusServiceWatcher::serviceUnregistered, qApp, &QCoreApplication::quit);

    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Notify"));
    // Order and types follow the Notify method: 0u replaces no earlier notification, the actions
    // are pairs of key and label, and -1 leaves the display time to the service.
    call << QStringLiteral("Scrivanto") << 0u << QStringLiteral("document-save") << m_summary
         << m_body << QStringList{kOpenFolder, QStringLiteral("Open Folder")} << QVariantMap()
         << -1;
    // Blocks for the reply, so m_id is set before the event loop delivers signals to the slots.
    const QDBusReply<uint> reply = bus.call(call);
    if (!reply.isValid()) return false;
    m_id = reply.value();
    return true;
}

// Every program's notifications share the service's signals: only this
// one's count.
void SavedNotification::OnActionInvoked(uint id, const QString& actionKey) {
    if (id != m_id) return;
    if (actionKey == kOpenFolder) OpenWithDefaultApplication(m_folder);
    QCoreApplication::quit();
}

void SavedNotification::OnClosed(uint id, uint) {
    if (id == m_id) QCoreApplication::quit();
}
