// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/part_order.h"

std::optional<std::vector<PartPage>> MergeOrder(const SplitResult& split,
                                                const std::vector<int>& partPages, bool cutShort) {
    std::vector<int> dealt(partPages.size(), 0);
    for (const PartPage& page : split.dealt) {
        if (page.part >= dealt.size()) return std::nullopt;
        ++dealt[page.part];
    }
    std::vector<PartPage> order = split.dealt;
    if (cutShort && !split.serialTail && !order.empty()) {
        const std::size_t last = order.back().part;
        if (partPages[last] == dealt[last] - 1) {
            order.pop_back();
            --dealt[last];
        }
    }
    for (std::size_t part = 0; part < partPages.size(); ++part) {
        if (part == 0 && split.serialTail) {
            if (partPages[0] < dealt[0]) return std::nullopt;
            for (int page = dealt[0]; page < partPages[0]; ++page) order.push_back({0, page});
        } else if (dealt[part] > 0 && partPages[part] != dealt[part]) {
            return std::nullopt;
        }
    }
    return order;
}
