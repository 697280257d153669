// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/posix/unique_fd.h"

// A program started with a pipe as its standard input, which its parent
// feeds. It runs in a process group of its own, so that ending a cut-short
// job ends everything the program started for it.
class FedChild {
public:
    // Starts `argv[0]` (a path) with the current environment; nothing when
    // it could not be started. Its error output goes to `errorOutput` when
    // one is given, else where the parent's goes.
    static std::optional<FedChild> Start(const std::vector<std::string>& argv,
                                         int errorOutput = -1);

    FedChild(FedChild&& other) noexcept;
    FedChild& operator=(FedChild&&) = delete;
    FedChild(const FedChild&) = delete;
    FedChild& operator=(const FedChild&) = delete;
    // A child still running when its owner gives up on it is ended.
    ~FedChild();

    int Input() const { return m_input.Get(); }
    // Tells the program that the job is complete.
    void CloseInput() { m_input.Close(); }
    // Asks the program and its group to end.
    void Terminate();
    // Waits for the end: the exit code, or 128 + the signal that ended it.
    // When a signal interrupts the wait and `endRequested` says so, the
    // program is ended first.
    int Wait(bool (*endRequested)() = nullptr);
    // Asks the program and its group to end, and kills them when they are
    // still running after a grace period; then as Wait.
    int End();

private:
    int Reaped(int status);

    FedChild(pid_t pid, UniqueFd input) : m_pid(pid), m_input(std::move(input)) {}
    pid_t m_pid;
    UniqueFd m_input;
};
