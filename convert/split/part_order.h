// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <optional>
#include <vector>

#include "convert/split/page_splitter.h"

// The pages of the joined PDF, from how the job was dealt and how many pages
// each instance's part holds: the dealt pages in job order, then, after a
// serial tail, the rest of part 0. Part 0 holds a page for every page dealt,
// a stand-in for each that another part holds; a part that took the job up
// after another holds its lead-in page first, which is left out. A part
// that was dealt no pages holds only Ghostscript's blank page and is left
// out. Nothing when a
// part holds other than the pages it was dealt (a page that drew no page, or
// two): joining would put pages out of place. In a job cut off before its
// end mark, the last page dealt may have drawn nothing, as one instance
// would draw nothing of it either.
std::optional<std::vector<PartPage>> MergeOrder(const SplitResult& split,
                                                const std::vector<int>& partPages,
                                                bool cutShort = false);
