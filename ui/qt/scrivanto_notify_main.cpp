// SPDX-License-Identifier: AGPL-3.0-or-later
// `scrivanto-notify SUMMARY BODY FOLDER`: says on the desktop where a PDF
// went and opens FOLDER if the user asks, long after the conversion that
// started it has ended. Without a notification service it ends at once:
// the PDF is written either way.
#include <QCoreApplication>
#include <QString>

#include "platform/program_options.h"
#include "ui/qt/saved_notification.h"

namespace {

constexpr const char* kUsage =
    "Usage: scrivanto-notify SUMMARY BODY FOLDER\n"
    "Shows the desktop notification that a PDF was saved, with an action that\n"
    "opens FOLDER. Scrivanto starts it after a conversion.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n";

constexpr ProgramUsage kProgram{"scrivanto-notify", kUsage};

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2) {
        if (auto answer = AnswerHelpOrVersion(kProgram, argv[1])) return *answer;
    }
    if (argc != 4) {
        return RefuseCommandLine(
            kProgram, argc == 2 ? UnknownArgument(argv[1]) : "needs SUMMARY, BODY and FOLDER");
    }
    QCoreApplication app(argc, argv);
    SavedNotification notification(QString::fromUtf8(argv[1]), QString::fromUtf8(argv[2]), argv[3]);
    if (!notification.Show()) return 1;
    return QCoreApplication::exec();
}
