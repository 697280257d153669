// SPDX-License-Identifier: AGPL-3.0-or-later
#include "platform/shared_process_variables.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/process_environment.h"

namespace {

constexpr const char* kSet = "SCRIVANTO_SHARED_TEST_SET";
constexpr const char* kUnset = "SCRIVANTO_SHARED_TEST_UNSET";

// Two runs overlap: the second neither changes the variables nor puts them
// back when it ends first; the last to end restores what was there, and
// removes what was not.
TEST(SharedProcessVariables, OverlappingScopesKeepTheFolderUntilTheLastEnds) {
    SetProcessVariable(kSet, "/home/José");
    RemoveProcessVariable(kUnset);
    auto first = std::make_optional<SharedProcessVariables>(
        std::initializer_list<const char*>{kSet, kUnset}, "/tmp/Отчёты 2026");
    {
        const SharedProcessVariables second({kSet, kUnset}, "/elsewhere");
        EXPECT_EQ(ProcessVariable(kSet), "/tmp/Отчёты 2026");
    }
    EXPECT_EQ(ProcessVariable(kSet), "/tmp/Отчёты 2026");
    EXPECT_EQ(ProcessVariable(kUnset), "/tmp/Отчёты 2026");
    first.reset();
    EXPECT_EQ(ProcessVariable(kSet), "/home/José");
    EXPECT_EQ(ProcessVariable(kUnset), std::nullopt);
    RemoveProcessVariable(kSet);
}

}  // namespace
