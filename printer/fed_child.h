// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/posix/unique_fd.h"

// A program started with a pipe as its standard input, which its parent
// feeds, and a second pipe as descriptor 3, on which one byte follows the
// job's last byte: an input that ends without that byte was cut off, which
// the end of the input alone cannot tell. The program runs in a process
// group of its own, so that ending a cut-short job ends everything it
// started, and it is sent SIGTERM when its starter dies.
class FedChild {
public:
    // The descriptor on which the program finds the end mark.
    static constexpr int kEndMarkFd = 3;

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
    // Ends the program and its group; its input ends without the mark.
    void Terminate();
    // Waits for the end: the exit code, or 128 + the signal that ended it.
    // Unless Terminate came first, the job is complete: the end mark goes
    // out and the input ends. When a signal interrupts the wait and
    // `endRequested` says so, the program is ended.
    int Wait(bool (*endRequested)() = nullptr);
    // Asks the program and its group to end, and kills them when they are
    // still running after a grace period; then as Wait.
    int End();

private:
    int Reaped(int status);

    FedChild(pid_t pid, UniqueFd input, UniqueFd endMark)
        : m_pid(pid), m_input(std::move(input)), m_endMark(std::move(endMark)) {}
    pid_t m_pid;
    UniqueFd m_input;
    UniqueFd m_endMark;
};
