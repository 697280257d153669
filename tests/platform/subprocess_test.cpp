// SPDX-License-Identifier: AGPL-3.0-or-later
// Child programs start without fork: a forked copy of a threaded process
// may deadlock on the first allocation before it executes.
#include "platform/posix/subprocess.h"

#include <pthread.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/file_system.h"
#include "tests/support/test_environment.h"

namespace {

std::atomic<int> g_forks{0};

// fork() runs the registered handlers; posix_spawn does not.
int CountForks() {
    static const int registered = pthread_atfork([] { ++g_forks; }, nullptr, nullptr);
    (void)registered;
    return g_forks.load();
}

bool WaitForFile(const std::string& path) {
    for (int tries = 0; tries < 500; ++tries) {
        if (PathExists(path)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

TEST(Subprocess, RunProcessStartsWithoutForking) {
    const int before = CountForks();
    const auto result = RunProcess({"sh", "-c", "echo started"});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->output, "started\n");
    EXPECT_EQ(CountForks(), before);
}

TEST(Subprocess, DetachedProcessStartsWithoutForking) {
    const TempFolder dir;
    const int before = CountForks();
    ASSERT_TRUE(StartDetachedProcess({"sh", "-c", "echo started > \"$0\"", dir.file("mark")}));
    EXPECT_TRUE(WaitForFile(dir.file("mark")));
    EXPECT_EQ(CountForks(), before);
}

TEST(Subprocess, AMissingProgramIsReported) {
    EXPECT_FALSE(StartDetachedProcess({"scrivanto-no-such-program"}));
    EXPECT_FALSE(RunProcess({"scrivanto-no-such-program"}));
}

}  // namespace
