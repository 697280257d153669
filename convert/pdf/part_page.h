// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <cstddef>

// One page of the merged file: which part it comes from, and which page of
// that part's PDF it is (0-based). Part 0 holds a page for every page of the
// job, so that pdfmarks may name pages by number: an empty one for a page
// another part converted, `standIn`, whose references mean this page.
struct PartPage {
    std::size_t part;
    int page;
    int standIn = -1;  // the page of part 0 standing in for it; none: -1
};
