// SPDX-License-Identifier: AGPL-3.0-or-later
// `bench_join OUT PART...`: joins every page of the parts, in the order
// given, as a split conversion joins its parts, so bench/run can weigh the
// joined file against the one a single Ghostscript wrote.
#include <cstdio>
#include <string>
#include <vector>

#include <qpdf/QPDF.hh>

#include "convert/pdf_merge.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "Usage: bench_join OUT PART...\n");
        return 2;
    }
    const std::vector<std::string> parts(argv + 2, argv + argc);
    std::vector<PartPage> order;
    for (std::size_t part = 0; part < parts.size(); ++part) {
        QPDF pdf;
        pdf.processFile(parts[part].c_str());
        const int pages = static_cast<int>(pdf.getAllPages().size());
        for (int page = 0; page < pages; ++page) order.push_back({part, page});
    }
    const MergeResult result = MergePdfParts(parts, order, argv[1]);
    if (!result.ok) std::fprintf(stderr, "%s\n", result.reason.c_str());
    return result.ok ? 0 : 1;
}
