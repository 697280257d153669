// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/pdf_page_count.h"

#include <qpdf/QPDF.hh>

#include <exception>

// Gets the number by walking the page tree, so the whole tree must be readable; an exception on
// the way becomes an empty count with qpdf's message.
PageCount CountPdfPages(const std::string& path) {
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processFile(path.c_str());
        return {static_cast<int>(pdf.getAllPages().size()), {}};
    } catch (const std::exception& error) {
        return {std::nullopt, std::string("A part of the PDF cannot be read: ") + error.what()};
    }
}
