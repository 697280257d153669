// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>

// What pdfinfo says of a PDF (opened with `password`); empty when it
// cannot open the file.
std::string PdfInfo(const std::string& path, const std::string& password = {});
// One field of that report, e.g. "Title" or "PDF version", trimmed.
std::string PdfInfoField(const std::string& info, const std::string& field);
// qpdf's JSON description of the file's encryption, opened with `password`.
std::string EncryptionJson(const std::string& path, const std::string& password);
