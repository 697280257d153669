// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/pdf_merge.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <memory>

namespace {

void CopyDocumentEntries(QPDF& from, QPDF& to) {
    QPDFObjectHandle info = from.getTrailer().getKey("/Info");
    // A missing or direct Info is passed over, because copyForeignObject throws on anything but an
    // indirect object.
    if (info.isIndirect()) to.getTrailer().replaceKey("/Info", to.copyForeignObject(info));
    QPDFObjectHandle fromRoot = from.getRoot();
    QPDFObjectHandle toRoot = to.getRoot();
    for (const char* key : {"/Metadata", "/OutputIntents", "/ViewerPreferences", "/PageMode",
                            "/PageLayout", "/Lang"}) {
        QPDFObjectHandle entry = fromRoot.getKey(key);
        if (entry.isNull()) continue;
        // qpdf copies only indirect objects between documents.
        if (!entry.isIndirect()) entry = from.makeIndirectObject(entry);
        // The copy brings along the objects the entry refers to, and the handle it returns belongs
        // to `to`, so it can be stored in that catalog.
        toRoot.replaceKey(key, to.copyForeignObject(entry));
    }
}

}  // namespace

MergeResult MergePdfParts(const std::vector<std::string>& parts, const std::vector<PartPage>& order,
                          const std::string& output) {
    try {
        // The page handles collected below point into these documents, and qpdf may fetch stream
        // data from them only while writing. They therefore have to outlive writer.write();
        // unique_ptr keeps each one at a fixed address while the vector grows.
        std::vector<std::unique_ptr<QPDF>> inputs;
        std::vector<std::vector<QPDFPageObjectHelper>> pages;
        for (const std::string& part : parts) {
            inputs.push_back(std::make_unique<QPDF>());
            inputs.back()->setSuppressWarnings(true);
            inputs.back()->processFile(part.c_str());
            pages.push_back(QPDFPageDocumentHelper(*inputs.back()).getAllPages());
        }
        QPDF merged;
        merged.emptyPDF();
        QPDFPageDocumentHelper mergedPages(merged);
        // Both at() calls check their index: a page of -1 turns into a huge size_t and throws,
        // which ends in the catch below as a failed result. The false argument appends the page at
        // the end, which keeps the sequence of `order`.
        for (const PartPage& entry : order)
            mergedPages.addPage(pages.at(entry.part).at(static_cast<std::size_t>(entry.page)),
                                false);
        if (!inputs.empty()) CopyDocumentEntries(*inputs.front(), merged);
        QPDFWriter writer(merged, output.c_str());
        // Each call can only raise the version, so parts of 1.4 and 1.7 give 1.7 in either order.
        for (const auto& input : inputs) writer.setMinimumPDFVersion(input->getPDFVersion());
        writer.write();
        return {true, {}};
    } catch (const std::exception& error) {
        return {false, std::string("The parts of the PDF could not be joined: ") + error.what()};
    }
}
