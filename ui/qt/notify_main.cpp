// SPDX-License-Identifier: AGPL-3.0-or-later
// `scrivanto-notify SUMMARY BODY FOLDER`: says on the desktop where a PDF
// went and opens FOLDER if the user asks, long after the conversion that
// started it has ended. Without a notification service it ends at once:
// the PDF is written either way.
#include <QCoreApplication>
#include <QString>

#include "ui/qt/saved_notification.h"

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    QCoreApplication app(argc, argv);
    SavedNotification notification(QString::fromUtf8(argv[1]), QString::fromUtf8(argv[2]), argv[3]);
    if (!notification.Show()) return 1;
    return QCoreApplication::exec();
}
