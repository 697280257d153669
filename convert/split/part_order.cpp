// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/split/part_order.h"

// Works out from the lead-ins and the dealt pages how many pages each part should hold, and gives
// an order only where partPages agrees with that.
std::optional<std::vector<PartPage>> MergeOrder(const SplitResult& split,
                                                const std::vector<int>& partPages, bool cutShort) {
    // Part 0 holds a page for every page dealt: its own, or a stand-in.
    std::vector<int> held(partPages.size(), 0);
    for (std::size_t part = 0; part < split.leadIns.size() && part < held.size(); ++part)
        held[part] = split.leadIns[part];
    for (const PartPage& page : split.dealt) {
        if (page.part >= held.size()) return std::nullopt;
        ++held[page.part];
        if (page.part != 0) ++held[0];
    }
    std::vector<PartPage> order = split.dealt;
    if (cutShort && !split.serialTail && !order.empty()) {
        const std::size_t last = order.back().part;
        if (partPages[last] == held[last] - 1) {
            order.pop_back();
            --held[last];
        }
    }
    for (std::size_t part = 0; part < partPages.size(); ++part) {
        if (part == 0 && split.serialTail) {
            if (partPages[0] < held[0]) return std::nullopt;
            // With held[0] at 10 and 13 pages in part 0, pages 10, 11 and 12 follow.
            for (int page = held[0]; page < partPages[0]; ++page) order.push_back({0, page});
        } else if (held[part] > 0 && partPages[part] != held[part]) {
            return std::nullopt;
        }
    }
    return order;
}
