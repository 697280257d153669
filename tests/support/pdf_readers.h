// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>

#include "settings/password_limits.h"

// The readers every encrypted PDF must open in, each given the password as
// a user types it (UTF-8): poppler (pdftotext, as Evince and Okular), MuPDF
// (mutool), Ghostscript, qpdf and pdf.js (run by node). The names of those
// that cannot open the PDF at `path` and show `text` on its page, in that
// order and separated by spaces; empty when every one of them can. poppler
// alone is told which password it gets; the others try it as both.
std::string ReadersRefusing(const std::string& path, PasswordRole role, const std::string& password,
                            const std::string& text);
