// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct PartPage {
    std::size_t part;
    int page;  // 0-based within that part's PDF
};

struct MergeResult {
    bool ok = false;
    std::string reason;  // the product's words + qpdf's
};

// Writes `output` holding the pages named by `order`, in that order. The
// document-level entries (Info, the catalog's Metadata, OutputIntents,
// ViewerPreferences, PageMode/PageLayout, Lang) come from part 0. The PDF
// version is the highest of the parts'.
MergeResult MergePdfParts(const std::vector<std::string>& parts, const std::vector<PartPage>& order,
                          const std::string& output);
