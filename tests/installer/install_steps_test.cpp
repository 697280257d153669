// SPDX-License-Identifier: AGPL-3.0-or-later
// The step list both installers run: a failed step leaves the system as it
// was, by undoing what the steps before it did, newest first.
#include "install_steps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrum::testing {
namespace {

// Three steps that record what happens to them; `failing` names the one that
// fails (none when it is past the end).
class RecordedSteps {
public:
    explicit RecordedSteps(std::size_t failing) {
        for (std::size_t i = 0; i < 3; ++i) {
            const std::string name = "step " + std::to_string(i + 1);
            m_steps.push_back({[this, name, fails = i == failing] {
                                   m_log.push_back("run " + name);
                                   return !fails;
                               },
                               [this, name] { m_log.push_back("undo " + name); },
                               [this, name] { m_log.push_back("failed " + name); }});
        }
    }
    std::optional<std::size_t> Run() { return RunSteps(m_steps); }
    const std::vector<std::string>& Log() const { return m_log; }

private:
    std::vector<InstallStep> m_steps;
    std::vector<std::string> m_log;
};

struct StepCase {
    const char* name;
    std::size_t failing;
    std::optional<std::size_t> done;
    std::vector<std::string> log;
};

const StepCase kStepCases[] = {
    {"AllSucceed", 3, std::nullopt, {"run step 1", "run step 2", "run step 3"}},
    {"FirstFailsAndNothingIsUndone", 0, 0, {"run step 1", "failed step 1"}},
    {"LastFailsAndTheOthersAreUndoneNewestFirst",
     2,
     2,
     {"run step 1", "run step 2", "run step 3", "failed step 3", "undo step 2", "undo step 1"}},
};

class InstallSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(InstallSteps, RunInOrderAndUndoTheDoneOnesOnAFailure) {
    RecordedSteps steps(GetParam().failing);
    EXPECT_EQ(steps.Run(), GetParam().done);
    EXPECT_EQ(steps.Log(), GetParam().log);
}

INSTANTIATE_TEST_SUITE_P(Cases, InstallSteps, ::testing::ValuesIn(kStepCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InstallStepsWithout, UndoOrFailureActionsAreSkipped) {
    int undone = 0;
    const std::vector<InstallStep> steps = {
        {[] { return true; }, {}, {}},
        {[] { return true; }, [&undone] { ++undone; }, {}},
        {[] { return false; }, {}, {}},
    };
    EXPECT_EQ(RunSteps(steps), 2u);
    EXPECT_EQ(undone, 1);
}

}  // namespace
}  // namespace kestrum::testing
