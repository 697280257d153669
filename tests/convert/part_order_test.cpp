// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/part_order.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using Placement = std::pair<std::size_t, int>;  // part, page within it

// One split and the page counts its parts came back with. A row without an order expects a
// refusal, since joining would lose, repeat or misplace pages.
struct OrderCase {
    const char* name;
    // In job order: entry i says where page i of the job was dealt, with parts and pages counted
    // from 0.
    std::vector<Placement> dealt;
    // When set, the pages part 0 holds beyond its dealt ones close the job.
    bool serialTail;
    // Indexed by part; its length also sets the worker count.
    std::vector<int> partPages;
    std::optional<std::vector<Placement>> order;  // nothing: the parts must not be joined
    bool cutShort = false;                        // the job ended before its end mark
};

class PartOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(PartOrder, JoinsOnlyPartsThatHoldTheirDealtPages) {
    const OrderCase& c = GetParam();
    SplitResult split;
    split.workers = static_cast<int>(c.partPages.size());
    for (const auto& [part, page] : c.dealt) split.dealt.push_back({part, page});
    split.serialTail = c.serialTail;

    const auto order = MergeOrder(split, c.partPages, c.cutShort);
    // Must stop the test on a mismatch: past this line both orders exist or neither does, so
    // reading *c.order below cannot hit an empty optional.
    ASSERT_EQ(order.has_value(), c.order.has_value());
    if (!order) return;
    std::vector<Placement> placements;
    // Reduced to pairs, so only part and page are compared.
    for (const PartPage& page : *order) placements.emplace_back(page.part, page.page);
    EXPECT_EQ(placements, *c.order);
}

// Three pages go to part 0 and two to part 1, so counts of {3, 2} match. The last page is part
// 0's, which is why {2, 2} passes when cut short but {3, 1} does not.
const std::vector<Placement> kDealt = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 2}};

// Row names become test name suffixes, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Splits, PartOrder,
    ::testing::Values(
        OrderCase{"AsDealt", kDealt, false, {3, 2}, kDealt},
        OrderCase{"SerialTailAfterTheDealtPages",
                  kDealt,
                  true,
                  {5, 2},
                  std::vector<Placement>{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 2}, {0, 3}, {0, 4}}},
        OrderCase{"SerialTailFromTheFirstPage",
                  {},
                  true,
                  {3, 1, 1},
                  std::vector<Placement>{{0, 0}, {0, 1}, {0, 2}}},
        // An instance dealt nothing drew Ghostscript's blank page.
        OrderCase{"PartDealtNothingIsLeftOut", kDealt, false, {3, 2, 1}, kDealt},
        OrderCase{"APageThatDrewNothing", kDealt, false, {3, 1}, std::nullopt},
        OrderCase{"APageThatDrewTwo", kDealt, false, {4, 2}, std::nullopt},
        OrderCase{"SerialTailShorterThanDealt", kDealt, true, {2, 2}, std::nullopt},
        OrderCase{"DealtToAPartThatIsMissing", kDealt, false, {3}, std::nullopt},
        // The job ended inside its last page, which drew nothing.
        OrderCase{"CutShortInItsLastPage",
                  kDealt,
                  false,
                  {2, 2},
                  std::vector<Placement>{{0, 0}, {0, 1}, {1, 0}, {1, 1}},
                  true},
        OrderCase{"CutShortWithAFinishedLastPage", kDealt, false, {3, 2}, kDealt, true},
        OrderCase{"CutShortButAnEarlierPageDrewNothing", kDealt, false, {3, 1}, std::nullopt, true},
        OrderCase{"WholeJobWithItsLastPageMissing", kDealt, false, {2, 2}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
