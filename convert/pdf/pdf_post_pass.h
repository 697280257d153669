// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "convert/conversion_progress.h"
#include "convert/pdf/pdfmark.h"
#include "settings/pdf_encryption.h"

// What the post-pass does to the PDF Ghostscript wrote: what Ghostscript
// 10.0 cannot write itself.
struct PostPassRequest {
    std::optional<PdfEncryption> aes256;  // encrypt with AES-256 (revision 6)
    std::string version;                  // the file's PDF version at least
    // PDF/A: the texts that replace their placeholders in the document
    // information and the XMP metadata.
    std::vector<DocumentText> archiveTexts;
};

enum class PostPassOutcome { Written, Failed, Cancelled };

struct PostPassResult {
    PostPassOutcome outcome = PostPassOutcome::Failed;
    std::string reason;  // Failed: the user-facing reason
};

// Rewrites Ghostscript's PDF `plainPdf` into `outputPath` (which it
// replaces) as `request` asks; a damaged input is refused, never repaired.
// `progress`, when given, hears `pagesDone` again as the rewrite goes on
// and may stop it; `outputPath` then holds an unfinished file, which the
// caller removes.
PostPassResult RewritePdf(const std::string& plainPdf, const std::string& outputPath,
                          const PostPassRequest& request, ConversionProgress* progress,
                          int pagesDone);
