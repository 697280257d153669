// SPDX-License-Identifier: AGPL-3.0-or-later
// The Windows words for the desktop's problems: Simple MAPI and the registry.
#include "platform/desktop_shell.h"

std::string MailProblemText(MailResult result) {
    switch (result) {
        case MailResult::Handed:
            break;
        case MailResult::NoMailSystem:
            return "Unable to load mail system support.";
        case MailResult::InvalidSystem:
            return "Mail system DLL is invalid.";
        case MailResult::Failed:
            return "Send Mail failed to send message.";
    }
    return {};
}

std::string NoPdfViewerText() {
    return "No program is registered to open PDF files.";
}

// The Windows program ends a "do nothing" conversion silently, as it always
// has: its users have no notification service to expect one from.
void NotifyPdfSaved(const std::string& /*pdfPath*/, const std::string& /*folder*/) {}
