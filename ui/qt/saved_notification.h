// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

#include <string>

// One notification on the desktop's notification service
// (org.freedesktop.Notifications) with an action that opens a folder. It
// ends the program's event loop once the action was picked, the
// notification closed or the service went away.
class SavedNotification : public QObject {
    Q_OBJECT

public:
    SavedNotification(QString summary, QString body, std::string folder);

    // Shows the notification; false when no notification service answers.
    bool Show();

private slots:
    void OnActionInvoked(uint id, const QString& actionKey);
    void OnClosed(uint id, uint reason);

private:
    QString m_summary;
    QString m_body;
    std::string m_folder;
    uint m_id = 0;
};
