// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/after_finish.h"

#include "platform/desktop_shell.h"

void RunAfterFinishedAction(int afterFinished, const std::string& pdfPath, ConversionUi& ui) {
    if (afterFinished == 1) {
        MailPdf(pdfPath, ui);
        return;
    }
    if (afterFinished == 2) return;
    if (HasPdfOpenVerb()) OpenWithDefaultApplication(pdfPath);
}

void MailPdf(const std::string& pdfPath, ConversionUi& ui) {
    switch (ComposeMailWithAttachment(pdfPath)) {
        case MailResult::Handed:
            return;
        case MailResult::NoMailSystem:
            ui.ShowWarning("Unable to load mail system support.");
            return;
        case MailResult::InvalidSystem:
            ui.ShowWarning("Mail system DLL is invalid.");
            return;
        case MailResult::Failed:
            ui.ShowWarning("Send Mail failed to send message.");
            return;
    }
}
