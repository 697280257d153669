// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/split/part_order.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

using Placement = std::tuple<std::size_t, int, int>;  // part, page within it, stand-in

struct OrderCase {
    const char* name;
    std::vector<Placement> dealt;
    // When set, part 0 may hold more pages than it was dealt, and the surplus follows in order:
    // with {7, 2}, slots 0 to 4 are dealt, so 5 and 6 are appended.
    bool serialTail;
    std::vector<int> partPages;
    std::optional<std::vector<Placement>> order;  // nothing: the parts must not be joined
    bool cutShort = false;                        // the job ended before its end mark
};

class PartOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(PartOrder, JoinsOnlyPartsThatHoldTheirDealtPages) {
    const OrderCase& c = GetParam();
    SplitResult split;
    // One worker for each counted part, even one dealt nothing; with {5}, the pages dealt to part
    // 1 name a part that does not exist.
    split.workers = static_cast<int>(c.partPages.size());
    for (const auto& [part, page, standIn] : c.dealt) split.dealt.push_back({part, page, standIn});
    split.serialTail = c.serialTail;

    const auto order = MergeOrder(split, c.partPages, c.cutShort);
    ASSERT_EQ(order.has_value(), c.order.has_value());
    // Both sides are empty here, so a refused join has passed; beyond this line both can be
    // dereferenced.
    if (!order) return;
    std::vector<Placement> placements;
    for (const PartPage& page : *order) placements.emplace_back(page.part, page.page, page.standIn);
    EXPECT_EQ(placements, *c.order);
}

// Part 0 holds the stand-ins for part 1's pages at 2 and 3.
const std::vector<Placement> kDealt = {{0, 0, -1}, {0, 1, -1}, {1, 0, 2}, {1, 1, 3}, {0, 4, -1}};
const std::vector<Placement> kEndingElsewhere = {{0, 0, -1}, {0, 1, -1}, {1, 0, 2}, {1, 1, 3}};

// A cut excuses only the last dealt page: {4, 2} is refused for a whole job but joined without its
// last page when cut short, while {5, 1} lacks an earlier page and is refused either way.
INSTANTIATE_TEST_SUITE_P(
    Splits, PartOrder,
    ::testing::Values(
        OrderCase{"AsDealt", kDealt, false, {5, 2}, kDealt},
        OrderCase{
            "SerialTailAfterTheDealtPages",
            kDealt,
            true,
            {7, 2},
            std::vector<Placement>{
                {0, 0, -1}, {0, 1, -1}, {1, 0, 2}, {1, 1, 3}, {0, 4, -1}, {0, 5, -1}, {0, 6, -1}}},
        OrderCase{"SerialTailFromTheFirstPage",
                  {},
                  true,
                  {3, 1, 1},
                  std::vector<Placement>{{0, 0, -1}, {0, 1, -1}, {0, 2, -1}}},
        // An instance dealt nothing drew Ghostscript's blank page.
        OrderCase{"PartDealtNothingIsLeftOut", kDealt, false, {5, 2, 1}, kDealt},
        OrderCase{"APageThatDrewNothing", kDealt, false, {5, 1}, std::nullopt},
        OrderCase{"APageThatDrewTwo", kDealt, false, {6, 2}, std::nullopt},
        OrderCase{"AStandInMissing", kDealt, false, {4, 2}, std::nullopt},
        OrderCase{"SerialTailShorterThanDealt", kDealt, true, {4, 2}, std::nullopt},
        OrderCase{"DealtToAPartThatIsMissing", kDealt, false, {5}, std::nullopt},
        // The job ended inside its last page, which drew nothing.
        OrderCase{"CutShortInItsLastPage",
                  kDealt,
                  false,
                  {4, 2},
                  std::vector<Placement>{{0, 0, -1}, {0, 1, -1}, {1, 0, 2}, {1, 1, 3}},
                  true},
        OrderCase{"CutShortInALastPageDealtElsewhere",
                  kEndingElsewhere,
                  false,
                  {4, 1},
                  std::vector<Placement>{{0, 0, -1}, {0, 1, -1}, {1, 0, 2}},
                  true},
        OrderCase{"CutShortWithAFinishedLastPage", kDealt, false, {5, 2}, kDealt, true},
        OrderCase{"CutShortButAnEarlierPageDrewNothing", kDealt, false, {5, 1}, std::nullopt, true},
        OrderCase{"WholeJobWithItsLastPageMissing", kDealt, false, {4, 2}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
