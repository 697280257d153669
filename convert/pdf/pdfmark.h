// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "settings/conversion_settings.h"

// `bytes` as a PostScript literal string, with \, ( and ) escaped.
std::string PostScriptLiteral(const std::string& bytes);

// The value of a document-information entry as a PostScript string operand:
// plain ASCII as a literal string with \, ( and ) escaped; anything else as
// a UTF-16BE hex string with a byte-order mark, the form PDF readers decode
// as Unicode (a literal string would be read as PDFDocEncoding).
std::string PdfTextString(const std::string& utf8);

// One entry of the document information the user chose.
struct DocumentText {
    std::string key;  // "Title", "Author", "Subject" or "Keywords"
    std::string text;
};

// The title (PDFTitle, or the job's own title when PDFTitle is empty) and
// the other texts that are not empty, in that order.
std::vector<DocumentText> DocumentTexts(const ConversionSettings& settings,
                                        const std::string& jobTitle);

// Ghostscript 10.0 refuses any text beyond ASCII in a PDF/A file's XMP
// metadata, so there it writes this stand-in for the text of `key`, which
// the post-pass replaces by the text itself.
std::string TextPlaceholder(const std::string& key);

// The pdfmark program that sets the PDF's document information (for the
// archive level: the placeholders). With an `outputIntentProfile` (PDF/A)
// it also makes that ICC profile the file's output intent; a profile that
// cannot be read stops the conversion.
std::string BuildPdfmarkProgram(const ConversionSettings& settings, const std::string& jobTitle,
                                const std::string& outputIntentProfile = {});
