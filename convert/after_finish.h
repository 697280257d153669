// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>

#include "convert/conversion_ui.h"

// What happens to the finished PDF: opened with the default viewer (0 and
// any value out of range), handed to the mail composer (1), or announced in a
// desktop notification (2). A missing viewer or mail program is told to the
// user together with where the PDF is.
void RunAfterFinishedAction(int afterFinished, const std::string& pdfPath, ConversionUi& ui);

// Hands the PDF to the mail composer; its three failures are told to the
// user with the warning icon.
void MailPdf(const std::string& pdfPath, ConversionUi& ui);
