// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <qpdf/QPDF.hh>

#include <string>

// Opens the PDF at `utf8Path` into `pdf` as it is: a damaged file is refused,
// never repaired, and each warning is kept for WarningText instead of being
// printed. qpdf itself turns the UTF-8 path into the system's form (wide
// characters on Windows), so a folder outside the ANSI code page opens too.
void ReadPdfStrictly(QPDF& pdf, const std::string& utf8Path);

// The first warning qpdf kept about `pdf`, as qpdf words it; empty when
// there was none.
std::string WarningText(QPDF& pdf);
