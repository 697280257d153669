// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/pdf/pdf_post_pass.h"

#include "convert/pdf/strict_pdf_reading.h"
#include "settings/permissions.h"
#include "text/markup_text.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <memory>
#include <new>
#include <stdexcept>

namespace {

// Thrown out of the writer's progress report to abandon the rewrite.
struct RewriteStopped {};

class StopWhenAsked : public QPDFWriter::ProgressReporter {
public:
    StopWhenAsked(ConversionProgress& progress, int pagesDone)
        : m_progress(progress), m_pagesDone(pagesDone) {}
    void reportProgress(int /*percent*/) override {
        if (!m_progress.Continue(m_pagesDone)) throw RewriteStopped{};
    }

private:
    ConversionProgress& m_progress;
    int m_pagesDone;
};

bool Granted(const PdfEncryption& encryption, int32_t bit) {
    return !encryption.permissions || (*encryption.permissions & bit) != 0;
}

// Each right takes the PDF permission bit the RC4 form grants it by. The
// accessibility bit is the exception qpdf makes: PDF 2.0 tells
// readers to ignore it, so revision 6 always grants it.
void SetAes256(QPDFWriter& writer, const PdfEncryption& e) {
    using namespace pdf_bit;
    const qpdf_r3_print_e print = !Granted(e, kPrint)                 ? qpdf_r3p_none
                                  : !Granted(e, kPrintHighResolution) ? qpdf_r3p_low
                                                                      : qpdf_r3p_full;
    writer.setR6EncryptionParameters(e.userPassword.c_str(), e.ownerPassword.c_str(),
                                     Granted(e, kAccessibility), Granted(e, kCopy),
                                     Granted(e, kAssemble), Granted(e, kAnnotate),
                                     Granted(e, kFillForms), Granted(e, kModify), print, true);
}

// Every placeholder of `text` in `xmp` becomes the text; a placeholder that
// is not there means the metadata would not mirror the document information.
void ReplacePlaceholder(std::string& xmp, const DocumentText& text) {
    const std::string placeholder = TextPlaceholder(text.key);
    const std::string escaped = EscapeMarkup(text.text);
    std::size_t at = xmp.find(placeholder);
    if (at == std::string::npos)
        throw std::runtime_error("the XMP metadata holds no " + text.key + " to fill in");
    for (; at != std::string::npos; at = xmp.find(placeholder, at + escaped.size()))
        xmp.replace(at, placeholder.size(), escaped);
}

void FillArchiveTexts(QPDF& pdf, const std::vector<DocumentText>& texts) {
    QPDFObjectHandle metadata = pdf.getRoot().getKey("/Metadata");
    QPDFObjectHandle info = pdf.getTrailer().getKey("/Info");
    if (!metadata.isStream() || !info.isDictionary())
        throw std::runtime_error("the PDF/A file holds no metadata to fill in");
    const std::shared_ptr<Buffer> data = metadata.getStreamData(qpdf_dl_generalized);
    std::string xmp(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
    for (const DocumentText& text : texts) {
        ReplacePlaceholder(xmp, text);
        info.replaceKey("/" + text.key, QPDFObjectHandle::newUnicodeString(text.text));
    }
    metadata.replaceStreamData(xmp, QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
}

}  // namespace

PostPassResult RewritePdf(const std::string& plainPdf, const std::string& outputPath,
                          const PostPassRequest& request, ConversionProgress* progress,
                          int pagesDone) {
    try {
        QPDF pdf;
        ReadPdfStrictly(pdf, plainPdf);
        if (!request.archiveTexts.empty()) FillArchiveTexts(pdf, request.archiveTexts);
        QPDFWriter writer(pdf, outputPath.c_str());
        writer.setMinimumPDFVersion(request.version);
        if (request.aes256) SetAes256(writer, *request.aes256);
        if (progress)
            writer.registerProgressReporter(std::make_shared<StopWhenAsked>(*progress, pagesDone));
        writer.write();
        if (pdf.anyWarnings())
            return {PostPassOutcome::Failed, "The PDF Ghostscript wrote is damaged."};
        return {PostPassOutcome::Written, {}};
    } catch (const RewriteStopped&) {
        return {PostPassOutcome::Cancelled, {}};
    } catch (const std::bad_alloc&) {
        throw;  // the caller reports it as what it is
    } catch (const std::exception& error) {
        return {PostPassOutcome::Failed,
                std::string("The PDF could not be finished: ") + error.what()};
    }
}
