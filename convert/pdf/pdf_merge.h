// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once
#include <string>
#include <vector>

#include "convert/pdf/part_page.h"

struct MergeResult {
    bool ok = false;
    std::string reason;  // the product's words, then qpdf's
};

// Writes `output` holding the pages named by `order`, in that order. The
// document-level entries (Info, the catalog's Metadata, OutputIntents,
// ViewerPreferences, PageMode/PageLayout, Lang, the bookmarks and the named
// destinations) come from part 0; what leads to a stand-in page leads to
// the page it stands in for. The PDF
// version is the highest of the parts'. Streams the parts repeat (fonts,
// images, colour profiles) are kept once. A damaged part, a page that does
// not exist or any warning of qpdf's fails the merge, and then no `output`
// is left behind. Paths are UTF-8.
MergeResult MergePdfParts(const std::vector<std::string>& parts, const std::vector<PartPage>& order,
                          const std::string& output);
