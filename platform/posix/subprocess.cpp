// SPDX-License-Identifier: AGPL-3.0-or-later
#include "platform/posix/subprocess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <system_error>
#include <thread>

#include "platform/posix/unique_fd.h"

extern char** environ;

namespace {

std::vector<char*> ArgvPointers(const std::vector<std::string>& argv) {
    std::vector<char*> pointers;
    for (const std::string& arg : argv) pointers.push_back(const_cast<char*>(arg.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

int WaitForChild(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return 255;
    }
    return ExitCodeOf(status);
}

// Children must not inherit the job on standard input, nor keep it open.
class SpawnActions {
public:
    explicit SpawnActions(int stdoutFd) {
        posix_spawn_file_actions_init(&m_actions);
        posix_spawn_file_actions_addopen(&m_actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        if (stdoutFd >= 0) posix_spawn_file_actions_adddup2(&m_actions, stdoutFd, STDOUT_FILENO);
    }
    ~SpawnActions() { posix_spawn_file_actions_destroy(&m_actions); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    const posix_spawn_file_actions_t* get() const { return &m_actions; }

private:
    posix_spawn_file_actions_t m_actions;
};

// The child leads a session of its own, apart from this one's terminal.
class NewSessionAttributes {
public:
    NewSessionAttributes() {
        posix_spawnattr_init(&m_attributes);
        posix_spawnattr_setflags(&m_attributes, POSIX_SPAWN_SETSID);
    }
    ~NewSessionAttributes() { posix_spawnattr_destroy(&m_attributes); }
    NewSessionAttributes(const NewSessionAttributes&) = delete;
    NewSessionAttributes& operator=(const NewSessionAttributes&) = delete;
    const posix_spawnattr_t* get() const { return &m_attributes; }

private:
    posix_spawnattr_t m_attributes;
};

}  // namespace

int ExitCodeOf(int waitStatus) {
    return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
}

std::optional<ProcessResult> RunProcess(const std::vector<std::string>& argv) {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return std::nullopt;
    UniqueFd readEnd(pipeFds[0]);
    UniqueFd writeEnd(pipeFds[1]);
    pid_t pid = 0;
    {
        SpawnActions actions(writeEnd.Get());
        std::vector<char*> args = ArgvPointers(argv);
        if (::posix_spawnp(&pid, args[0], actions.get(), nullptr, args.data(), environ) != 0)
            return std::nullopt;
    }
    writeEnd.Close();
    ProcessResult result;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(readEnd.Get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        result.output.append(buffer, static_cast<std::size_t>(n));
    }
    result.exitCode = WaitForChild(pid);
    return result;
}

bool StartDetachedProcess(const std::vector<std::string>& argv) {
    // posix_spawn, not fork: a forked copy of a threaded process may not
    // allocate before it executes. The child gets a session of its own, and
    // a thread of ours reaps it, so it never lingers as a zombie; should this
    // process end first, init adopts and reaps it.
    NewSessionAttributes attributes;
    SpawnActions actions(-1);
    std::vector<char*> args = ArgvPointers(argv);
    pid_t pid = 0;
    if (::posix_spawnp(&pid, args[0], actions.get(), attributes.get(), args.data(), environ) != 0)
        return false;
    try {
        std::thread([pid] { WaitForChild(pid); }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the child is reaped when this process ends.
    }
    return true;
}
