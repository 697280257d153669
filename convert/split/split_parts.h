// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "convert/pdf/pdf_merge.h"
#include "convert/pdf/pdf_part.h"
#include "convert/split/page_splitter.h"

// The PDF parts of a split conversion, each read once, for counting their
// pages and joining them. Parts of the plain shape Ghostscript writes are
// joined by copying their objects (fast, and a few dozen bytes of memory
// per object); any other part, or a copy that fails, is joined by libqpdf,
// which builds every object in memory.
class SplitParts {
public:
    explicit SplitParts(std::vector<std::string> paths);

    // The pages each part holds, in part order; nothing, with the product's
    // reason, when a part cannot be read.
    std::optional<std::vector<int>> PageCounts(std::string& reason) const;
    // Whether the pages marked up nothing a join would lose or misplace (see
    // PartsMarkedOnlyTheirPages); false when the parts cannot be read so.
    bool MarkedOnlyTheirPages(const SplitResult& split);
    MergeResult Join(const std::vector<PartPage>& order, const std::string& output);
    // After Join: the objects were copied rather than rebuilt by libqpdf.
    bool JoinedByCopy() const { return m_joinedByCopy; }

private:
    std::vector<std::string> m_paths;
    std::vector<PdfPart> m_copyable;  // empty unless every part is of the plain shape
    bool m_joinedByCopy = false;
};
