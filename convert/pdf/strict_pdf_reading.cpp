// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/pdf/strict_pdf_reading.h"

#include <qpdf/QPDFExc.hh>

// Both switches are set before processFile because qpdf consults them while it parses; damage it
// cannot accept then reaches the caller as a qpdf exception.
void ReadPdfStrictly(QPDF& pdf, const std::string& utf8Path) {
    pdf.setSuppressWarnings(true);
    pdf.setAttemptRecovery(false);
    pdf.processFile(utf8Path.c_str());
}

std::string WarningText(QPDF& pdf) {
    const std::vector<QPDFExc> warnings = pdf.getWarnings();
    return warnings.empty() ? std::string() : warnings.front().what();
}
