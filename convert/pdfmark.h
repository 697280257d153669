// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>

#include "convert/conversion_settings.h"

// The value of a document-information entry as a PostScript string operand:
// plain ASCII as a literal string with \, ( and ) escaped; anything else as
// a UTF-16BE hex string with a byte-order mark, the form PDF readers decode
// as Unicode (a literal string would be read as PDFDocEncoding).
std::string PdfTextString(const std::string& utf8);

// The pdfmark program that sets the PDF's document information. The title
// is PDFTitle, or the job's own title when PDFTitle is empty.
std::string BuildPdfmarkProgram(const ConversionSettings& settings, const std::string& jobTitle);
