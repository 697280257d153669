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
// What `qpdf --show-encryption` says of a PDF opened with `password`.
std::string ShowEncryption(const std::string& path, const std::string& password);
// The text of the PDF by pdftotext, opened with `password` given as the
// open ("-upw") or the owner password ("-opw"); nothing when it cannot open it.
std::string PdfText(const std::string& path, const std::string& passwordOption = {},
                    const std::string& password = {});
// The XMP metadata, as pdfinfo -meta prints it.
std::string PdfMetadata(const std::string& path);
// pdffonts' table of the fonts.
std::string PdfFonts(const std::string& path);
// pdfimages' table of the images each page shows.
std::string PdfImages(const std::string& path);
// The whole PDF with its streams uncompressed (qpdf's QDF form), to search.
std::string UncompressedPdf(const std::string& path);
