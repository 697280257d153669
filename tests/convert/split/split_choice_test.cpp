// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/split/split_choice.h"

#include <gtest/gtest.h>

#include "tests/support/level_settings.h"

namespace {

// Checks how many instances a job is planned for, given the parallel setting, the security choice
// and the processor count. Each table row is turned into settings, which pass through
// ChooseSecurityVariant into PlanSplit, and the plan's worker count is compared with the row's.
// The minimum page count must stay the same whatever the row.
struct ChoiceCase {
    const char* name;
    int32_t parallel;
    int32_t method;  // 0 AES-256 (the post-pass's), 1 RC4 (Ghostscript's own)
    bool password;
    // Zero stands for an unknown count, for which one instance is expected.
    unsigned processors;
    int workers;
};

class SplitChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(SplitChoice, OneInstancePerProcessorUnlessTheJobMustNotBeSplit) {
    const ChoiceCase& c = GetParam();
    // RC4 rules out splitting only together with a password: on 8 processors method 1 expects 1
    // worker with one and 4 without.
    ConversionSettings settings = LevelSettings(1, c.password ? 1 : 0, c.method);
    settings.parallelConversion = c.parallel;
    const SplitPlan plan = PlanSplit(settings, ChooseSecurityVariant(settings), c.processors);
    EXPECT_EQ(plan.workers, c.workers);
    EXPECT_EQ(plan.minimumPages, kSplitBreakEvenPages);
}

INSTANTIATE_TEST_SUITE_P(
    Machines, SplitChoice,
    ::testing::Values(ChoiceCase{"TwoProcessors", 1, 0, false, 2, 2},
                      ChoiceCase{"ManyProcessorsAtMostFour", 1, 0, false, 64, 4},
                      ChoiceCase{"OneProcessor", 1, 0, false, 1, 1},
                      ChoiceCase{"ProcessorsUnknown", 1, 0, false, 0, 1},
                      ChoiceCase{"SettingOff", 0, 0, false, 8, 1},
                      ChoiceCase{"StraySettingSplits", 7, 0, false, 8, 4},
                      ChoiceCase{"Aes256ByThePostPass", 1, 0, true, 8, 4},
                      ChoiceCase{"Rc4ByGhostscript", 1, 1, true, 8, 1},
                      ChoiceCase{"Rc4ChosenWithoutPassword", 1, 1, false, 8, 4}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
