// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

struct PageCount {
    std::optional<int> pages;  // nothing when the file cannot be read as a PDF
    std::string reason;        // the product's words + qpdf's, when it cannot
};

PageCount CountPdfPages(const std::string& path);
