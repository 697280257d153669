// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/pdf/pdf_merge.h"

#include "convert/pdf/identical_streams.h"
#include "convert/pdf/strict_pdf_reading.h"
#include "platform/file_system.h"

#include <qpdf/PDFVersion.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <map>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>

namespace {

// What a reader sees of the document as a whole rather than of a page.
constexpr const char* kDocumentEntries[] = {"/Metadata", "/OutputIntents", "/ViewerPreferences",
                                            "/PageMode", "/PageLayout",    "/Lang",
                                            "/Outlines", "/Names",         "/Dests"};

// The merged file's object for each copy of a page standing in for another.
using StandIns = std::map<QPDFObjGen, QPDFObjectHandle>;

// qpdf's warnings fail the merge, as they fail the post-pass: a part that
// needed them may lose pages or text in silence.
void RefuseWarnings(QPDF& pdf) {
    const std::string warning = WarningText(pdf);
    if (!warning.empty()) throw std::runtime_error(warning);
}

const PDFVersion kFirstWithObjectStreams(1, 5);

// Every part, read whole before anything is copied from it; the copies
// read their stream data from the parts until the merged file is written.
std::vector<std::unique_ptr<QPDF>> ReadParts(const std::vector<std::string>& paths) {
    std::vector<std::unique_ptr<QPDF>> parts;
    for (const std::string& path : paths) {
        parts.push_back(std::make_unique<QPDF>());
        ReadPdfStrictly(*parts.back(), path);
        RefuseWarnings(*parts.back());
    }
    return parts;
}

QPDFObjectHandle PageOf(QPDF& part, const PartPage& wanted) {
    const std::vector<QPDFObjectHandle>& pages = part.getAllPages();
    if (wanted.page < 0 || static_cast<std::size_t>(wanted.page) >= pages.size())
        throw std::runtime_error("part " + std::to_string(wanted.part) + " has no page " +
                                 std::to_string(wanted.page + 1));
    return pages[static_cast<std::size_t>(wanted.page)];
}

// `value` of `from` as `to` holds it, with everything it refers to copied
// along. qpdf copies only indirect objects, so a direct value goes through
// an indirect wrapper and comes out direct again, as the part wrote it.
QPDFObjectHandle CopiedValue(QPDF& from, QPDF& to, QPDFObjectHandle value) {
    if (value.isIndirect()) return to.copyForeignObject(value);
    return to.copyForeignObject(from.makeIndirectObject(value)).shallowCopy();
}

void CopyDocumentEntries(QPDF& from, QPDF& to) {
    QPDFObjectHandle source = from.getRoot();
    QPDFObjectHandle target = to.getRoot();
    for (const char* key : kDocumentEntries)
        if (source.hasKey(key)) target.replaceKey(key, CopiedValue(from, to, source.getKey(key)));
    QPDFObjectHandle info = from.getTrailer().getKey("/Info");
    if (info.isDictionary()) to.getTrailer().replaceKey("/Info", CopiedValue(from, to, info));
}

// qpdf copies a reference to a page only once it has copied the page, so
// part 0's stand-ins are copied too, each to be read as the page it stands
// in for once everything that may refer to it is in.
StandIns CopyStandIns(QPDF& first, const std::vector<PartPage>& order, QPDF& merged) {
    StandIns standIns;
    const std::vector<QPDFObjectHandle> pages = merged.getAllPages();
    for (std::size_t at = 0; at < order.size(); ++at) {
        if (order[at].standIn < 0) continue;
        QPDFObjectHandle standIn = PageOf(first, {0, order[at].standIn});
        standIns.emplace(merged.copyForeignObject(standIn).getObjGen(), pages[at]);
    }
    return standIns;
}

// Turns every reference inside `value` to a stand-in's copy into one to the
// page it stands in for.
void LeadPast(QPDFObjectHandle value, const StandIns& standIns) {
    const auto led = [&](QPDFObjectHandle item) {
        if (!item.isIndirect()) {
            LeadPast(item, standIns);
            return item;
        }
        const auto found = standIns.find(item.getObjGen());
        return found == standIns.end() ? item : found->second;
    };
    if (value.isStream()) value = value.getDict();
    if (value.isArray()) {
        for (int i = 0; i < value.getArrayNItems(); ++i)
            value.setArrayItem(i, led(value.getArrayItem(i)));
    } else if (value.isDictionary()) {
        for (const std::string& key : value.getKeys())
            value.replaceKey(key, led(value.getKey(key)));
    }
}

// qpdf turns a link to a page it has not copied yet into a link to nothing,
// so the pages come over without their annotations, which follow once every
// page is in.
StandIns CopyPages(const std::vector<std::unique_ptr<QPDF>>& parts,
                   const std::vector<PartPage>& order, QPDF& merged) {
    std::map<std::pair<std::size_t, int>, QPDFObjectHandle> heldAnnotations;
    for (const PartPage& wanted : order) {
        if (wanted.part >= parts.size())
            throw std::runtime_error("there is no part " + std::to_string(wanted.part));
        QPDFObjectHandle page = PageOf(*parts[wanted.part], wanted);
        if (page.hasKey("/Annots")) {
            heldAnnotations.emplace(std::pair(wanted.part, wanted.page), page.getKey("/Annots"));
            page.removeKey("/Annots");
        }
        merged.addPage(page, false);
    }
    StandIns standIns = CopyStandIns(*parts.front(), order, merged);
    std::vector<QPDFObjectHandle> pages = merged.getAllPages();
    for (std::size_t at = 0; at < order.size(); ++at) {
        const auto held = heldAnnotations.find(std::pair(order[at].part, order[at].page));
        if (held != heldAnnotations.end())
            pages[at].replaceKey("/Annots",
                                 CopiedValue(*parts[order[at].part], merged, held->second));
    }
    return standIns;
}

void Merge(const std::vector<std::string>& paths, const std::vector<PartPage>& order,
           const std::string& output) {
    if (paths.empty()) throw std::runtime_error("there are no parts");
    std::vector<std::unique_ptr<QPDF>> parts = ReadParts(paths);
    QPDF merged;
    merged.emptyPDF();
    merged.setSuppressWarnings(true);
    const StandIns standIns = CopyPages(parts, order, merged);
    CopyDocumentEntries(*parts.front(), merged);
    if (!standIns.empty())
        for (QPDFObjectHandle object : merged.getAllObjects()) LeadPast(object, standIns);
    MergeIdenticalStreams(merged);

    PDFVersion version;
    for (const std::unique_ptr<QPDF>& part : parts)
        version.updateIfGreater(part->getVersionAsPDFVersion());
    QPDFWriter writer(merged, output.c_str());
    writer.setMinimumPDFVersion(version);
    // Each part carries its own font subsets, which no two parts share;
    // packing the small objects into compressed object streams wins that
    // back where the version allows them.
    if (!(version < kFirstWithObjectStreams)) writer.setObjectStreamMode(qpdf_o_generate);
    writer.write();
    RefuseWarnings(merged);
    for (const std::unique_ptr<QPDF>& part : parts) RefuseWarnings(*part);
}

}  // namespace

MergeResult MergePdfParts(const std::vector<std::string>& parts, const std::vector<PartPage>& order,
                          const std::string& output) {
    try {
        Merge(parts, order, output);
        return {true, {}};
    } catch (const std::bad_alloc&) {
        RemoveFile(output);
        throw;  // the caller reports it as what it is
    } catch (const std::exception& error) {
        RemoveFile(output);
        return {false, std::string("The converted parts could not be joined into one PDF: ") +
                           error.what()};
    }
}
