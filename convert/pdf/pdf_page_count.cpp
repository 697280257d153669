// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/pdf/pdf_page_count.h"

#include <qpdf/QPDF.hh>

#include <exception>
#include <new>

#include "convert/pdf/strict_pdf_reading.h"

PageCount CountPdfPages(const std::string& path) {
    try {
        QPDF pdf;
        ReadPdfStrictly(pdf, path);
        return {static_cast<int>(pdf.getAllPages().size()), {}};
    } catch (const std::bad_alloc&) {
        throw;  // the caller reports it as what it is
    } catch (const std::exception& error) {
        return {std::nullopt, std::string("A part of the PDF cannot be read: ") + error.what()};
    }
}
