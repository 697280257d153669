// SPDX-License-Identifier: AGPL-3.0-or-later
#include "platform/desktop_shell.h"

#include "platform/markup_text.h"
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

namespace {

// notify-send waits for the action and prints its name; the folder opens
// only then. The texts travel as the shell's own arguments, never as code.
constexpr const char* kNotifyThenOpen =
    "[ \"$(notify-send --app-name=Scrivanto --icon=document-save "
    "--action=open-folder='Open Folder' -- \"$1\" \"$2\" 2>/dev/null)\" = open-folder ] "
    "&& exec xdg-open \"$3\"";

}  // namespace

// The notification body may be read as markup: the path is shown as text.
void NotifyPdfSaved(const std::string& pdfPath, const std::string& folder) {
    StartDetachedProcess({"sh", "-c", kNotifyThenOpen, "sh", "PDF saved",
                          EscapeMarkup("The PDF was saved as " + pdfPath), folder});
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
