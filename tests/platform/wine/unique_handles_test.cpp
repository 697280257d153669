// SPDX-License-Identifier: AGPL-3.0-or-later
// Files and pipes say "none" with INVALID_HANDLE_VALUE, not zero: a handle
// a failed open returned is empty, and dropping it leaves the system's
// reason for the failure in place for the message the user sees.
#include "platform/win32/unique_handles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct FailedOpen {
    const char* name;
    HANDLE (*open)();
};

HANDLE OpenMissingFile() {
    return CreateFileW(L"C:\\José\\Отчёты 2026\\missing.pdf", GENERIC_READ, 0, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// A second first instance of a pipe is refused, as a name already taken is
// (Windows says "access denied", Wine "pipe busy").
HANDLE OpenTakenPipe() {
    static const std::wstring name =
        L"\\\\.\\pipe\\Scrivanto-handles-" + std::to_wstring(GetCurrentProcessId());
    static const UniqueFile first(
        CreateNamedPipeW(name.c_str(), PIPE_ACCESS_OUTBOUND | FILE_FLAG_FIRST_PIPE_INSTANCE,
                         PIPE_TYPE_BYTE, 1, 0, 0, 0, nullptr));
    return CreateNamedPipeW(name.c_str(), PIPE_ACCESS_OUTBOUND | FILE_FLAG_FIRST_PIPE_INSTANCE,
                            PIPE_TYPE_BYTE, 1, 0, 0, 0, nullptr);
}

class FailedOpens : public ::testing::TestWithParam<FailedOpen> {};

TEST_P(FailedOpens, LeaveAnEmptyHandleAndTheirReason) {
    DWORD reason = ERROR_SUCCESS;
    {
        UniqueFile file(GetParam().open());
        reason = GetLastError();
        EXPECT_FALSE(file);
        file = UniqueFile();
    }
    EXPECT_NE(reason, static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(GetLastError(), reason);
}

INSTANTIATE_TEST_SUITE_P(Files, FailedOpens,
                         ::testing::Values(FailedOpen{"MissingFile", &OpenMissingFile},
                                           FailedOpen{"TakenPipe", &OpenTakenPipe}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KernelHandles, ZeroIsNoneForProcessesAndEvents) {
    const UniqueKernelHandle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    EXPECT_TRUE(event);
    EXPECT_FALSE(UniqueKernelHandle(OpenProcess(SYNCHRONIZE, FALSE, 0)));
}

}  // namespace
