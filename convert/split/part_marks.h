// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <vector>

#include "convert/pdf/pdf_part.h"
#include "convert/split/page_splitter.h"

// True when no page marked up the document where the join would lose the
// mark or put it on the wrong page: the parts after the first hold no
// catalog entries or document information of their own and, on every page,
// no annotation or entry beyond what Ghostscript writes of a page; and the
// first part's stand-ins are bare pages. A pdfmark reaches its part however
// the job named the operator, so the parts themselves are the witnesses.
bool PartsMarkedOnlyTheirPages(std::vector<PdfPart>& parts, const SplitResult& split);
