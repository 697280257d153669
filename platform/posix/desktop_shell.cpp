// SPDX-License-Identifier: AGPL-3.0-or-later
#include "platform/desktop_shell.h"

#include "platform/helper_programs.h"
#include "platform/posix/saved_notice.h"
#include "platform/posix/subprocess.h"

bool HasPdfOpenVerb() {
    const auto query = RunProcess({"xdg-mime", "query", "default", "application/pdf"});
    return query && query->exitCode == 0 &&
           query->output.find_first_not_of(" \t\r\n") != std::string::npos;
}

void OpenWithDefaultApplication(const std::string& pathOrAddress) {
    StartDetachedProcess({"xdg-open", pathOrAddress});
}

MailResult ComposeMailWithAttachment(const std::string& path) {
    const auto run = RunProcess({"xdg-email", "--attach", path});
    if (!run) return MailResult::NoMailSystem;
    // xdg-email's documented exit codes: 3 = a required tool is missing,
    // 127 = the shell could not find the script itself.
    switch (run->exitCode) {
        case 0:
            return MailResult::Handed;
        case 3:
            return MailResult::InvalidSystem;
        case 127:
            return MailResult::NoMailSystem;
        default:
            return MailResult::Failed;
    }
}

// The notification waits for its action in a program of its own, since the
// conversion ends long before the user may click; its texts reach it as
// arguments, never through a shell.
void NotifyPdfSaved(const std::string& pdfPath, const std::string& folder) {
    const SavedNotice notice = SavedNoticeTexts(pdfPath);
    StartDetachedProcess(
        {HelperProgramPath("scrivanto-notify"), notice.summary, notice.body, folder});
}

std::string MailProblemText(MailResult result) {
    switch (result) {
        case MailResult::Handed:
            break;
        case MailResult::NoMailSystem:
            return "The mail hand-over tool xdg-email is not installed.";
        case MailResult::InvalidSystem:
            return "No mail program is set up.";
        case MailResult::Failed:
            return "The mail program could not create the message.";
    }
    return {};
}

std::string NoPdfViewerText() {
    return "No program to open PDF files is set up.";
}
