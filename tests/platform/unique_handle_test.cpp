// SPDX-License-Identifier: AGPL-3.0-or-later
// A handle is released exactly once, and never when it is its kind's "none":
// what a failed call returned must not reach the closer, which would then
// overwrite the system's reason for the failure (or close something else).
#include "platform/unique_handle.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A kind whose "none" is -1, as with descriptors and Windows files, and
// whose closer records what it was handed.
struct RecordedKind {
    using Handle = int;
    static constexpr int Invalid() { return -1; }
    static bool Close(int handle) {
        closed.push_back(handle);
        return handle != kRefusesToClose;
    }
    static constexpr int kRefusesToClose = 13;
    static inline std::vector<int> closed;
};
using Recorded = UniqueHandle<RecordedKind>;

class UniqueHandleTest : public ::testing::Test {
protected:
    void SetUp() override { RecordedKind::closed.clear(); }
    static const std::vector<int>& Closed() { return RecordedKind::closed; }
};

TEST_F(UniqueHandleTest, WhatAFailedCallReturnedIsNeverClosed) {
    {
        Recorded failed(RecordedKind::Invalid());
        EXPECT_FALSE(failed);
        EXPECT_FALSE(failed.IsValid());
        failed = Recorded();
        EXPECT_TRUE(failed.Close());
    }
    EXPECT_TRUE(Closed().empty());
}

TEST_F(UniqueHandleTest, ZeroIsAHandleWhenTheKindSaysNoneIsMinusOne) {
    { const Recorded standardInput(0); }
    EXPECT_EQ(Closed(), std::vector<int>{0});
}

TEST_F(UniqueHandleTest, AMovedHandleIsClosedOnceByItsLastOwner) {
    {
        Recorded first(5);
        Recorded second(std::move(first));
        EXPECT_FALSE(first);
        Recorded third(7);
        third = std::move(second);
        EXPECT_EQ(Closed(), std::vector<int>{7});
        EXPECT_EQ(third.Get(), 5);
    }
    EXPECT_EQ(Closed(), (std::vector<int>{7, 5}));
}

TEST_F(UniqueHandleTest, ReleaseHandsTheHandleOnUnclosed) {
    int handedOn = 0;
    {
        Recorded owner(9);
        handedOn = owner.Release();
        EXPECT_FALSE(owner);
    }
    EXPECT_EQ(handedOn, 9);
    EXPECT_TRUE(Closed().empty());
}

TEST_F(UniqueHandleTest, CloseReportsAFailedCloseAndClosesOnlyOnce) {
    Recorded refusing(RecordedKind::kRefusesToClose);
    EXPECT_FALSE(refusing.Close());
    EXPECT_FALSE(refusing);
    EXPECT_TRUE(refusing.Close());
    EXPECT_EQ(Closed(), std::vector<int>{RecordedKind::kRefusesToClose});
}

}  // namespace
