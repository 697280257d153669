// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>

// True when the desktop has a default application for PDF files.
bool HasPdfOpenVerb();

// Opens a file, folder or address with the desktop's default handler and
// returns at once; failures are not reported.
void OpenWithDefaultApplication(const std::string& pathOrAddress);

enum class MailResult {
    Handed,         // the mail composer took the attachment (or the user cancelled it)
    NoMailSystem,   // no mail hand-over tool is installed
    InvalidSystem,  // the tool is there but cannot reach a mail client
    Failed,         // the mail client reported a failure
};

// Opens the desktop's mail composer with the file attached and nothing else
// filled in; returns when the hand-over is done.
MailResult ComposeMailWithAttachment(const std::string& path);

// Tells the desktop's notification service that the PDF was saved, with an
// action that opens `folder`, and returns at once. Where no service runs,
// nothing is shown and nothing fails.
void NotifyPdfSaved(const std::string& pdfPath, const std::string& folder);

// What the user is told about a failed mail hand-over, in this desktop's
// terms; empty for MailResult::Handed.
std::string MailProblemText(MailResult result);
// What the user is told when no program opens PDF files.
std::string NoPdfViewerText();
