// SPDX-License-Identifier: AGPL-3.0-or-later
// `bench_join OUT PART...`: joins every page of the parts, in the order
// given, as a split conversion joins its parts, so bench/run can weigh the
// joined file against the one a single Ghostscript wrote.
#include <cstdio>
#include <string>
#include <vector>

#include "convert/split/split_parts.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "Usage: bench_join OUT PART...\n");
        return 2;
    }
    SplitParts parts(std::vector<std::string>(argv + 2, argv + argc));
    std::string reason;
    const auto pages = parts.PageCounts(reason);
    if (!pages) {
        std::fprintf(stderr, "%s\n", reason.c_str());
        return 1;
    }
    std::vector<PartPage> order;
    for (std::size_t part = 0; part < pages->size(); ++part)
        for (int page = 0; page < (*pages)[part]; ++page) order.push_back({part, page});
    const MergeResult result = parts.Join(order, argv[1]);
    if (!result.ok) std::fprintf(stderr, "%s\n", result.reason.c_str());
    return result.ok ? 0 : 1;
}
