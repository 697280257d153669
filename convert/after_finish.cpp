// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/after_finish.h"

#include "platform/desktop_shell.h"
#include "platform/folder_paths.h"

namespace {

// A message about a missing or failing desktop program always says where
// the PDF is, so the user can still reach it.
std::string WithPdfLocation(const std::string& problem, const std::string& pdfPath) {
    return problem + "\nThe PDF was saved as\n" + pdfPath;
}

}  // namespace

void RunAfterFinishedAction(int afterFinished, const std::string& pdfPath, ConversionUi& ui) {
    if (afterFinished == 1) {
        MailPdf(pdfPath, ui);
        return;
    }
    if (afterFinished == 2) {
        NotifyPdfSaved(pdfPath, FolderOfPath(pdfPath));
        return;
    }
    if (HasPdfOpenVerb()) {
        OpenWithDefaultApplication(pdfPath);
    } else {
        ui.ShowWarning(WithPdfLocation(NoPdfViewerText(), pdfPath));
    }
}

void MailPdf(const std::string& pdfPath, ConversionUi& ui) {
    const MailResult result = ComposeMailWithAttachment(pdfPath);
    if (result != MailResult::Handed)
        ui.ShowWarning(WithPdfLocation(MailProblemText(result), pdfPath));
}
