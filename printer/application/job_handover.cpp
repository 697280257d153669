// SPDX-License-Identifier: AGPL-3.0-or-later
#include "printer/application/job_handover.h"

#include <cups/backend.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/posix/unique_fd.h"

extern char** environ;

namespace {

// A cancelled job is noticed this often while its document converts.
constexpr int kCancelCheckMilliseconds = 500;

struct Started {
    pid_t pid;
    UniqueFd messages;
};

// The program's error output is the job's messages, one per line, as a
// CUPS backend writes them. It inherits no other descriptor of this
// process: the printer's listening sockets must never reach a program
// that runs as the job's user.
std::optional<Started> Start(const std::vector<std::string>& arguments) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
    UniqueFd readEnd(fds[0]);
    UniqueFd writeEnd(fds[1]);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, writeEnd.Get(), 2);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t pid = 0;
    const int failed = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        errno = failed;
        return std::nullopt;
    }
    return Started{pid, std::move(readEnd)};
}

// Everything the program wrote; it is told to end once the job is
// cancelled, and reading goes on until it has.
std::string Collect(pappl_job_t* job, const Started& program) {
    std::string text;
    bool endAsked = false;
    char block[4096];
    for (;;) {
        pollfd wait{program.messages.Get(), POLLIN, 0};
        const int ready = ::poll(&wait, 1, kCancelCheckMilliseconds);
        if (!endAsked && papplJobIsCanceled(job)) {
            ::kill(program.pid, SIGTERM);
            endAsked = true;
        }
        if (ready < 0 && errno != EINTR) return text;
        if (ready <= 0) continue;
        const ssize_t got = ::read(program.messages.Get(), block, sizeof block);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return text;
        text.append(block, static_cast<std::size_t>(got));
    }
}

int Reap(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return CUPS_BACKEND_FAILED;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// The program's lines: details ("DEBUG:") go to the log, and the last
// message for the job's user becomes the job's message, without its prefix.
std::string JobMessage(pappl_job_t* job, const std::string& text) {
    std::string message;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.starts_with("DEBUG: ")) {
            papplLogJob(job, PAPPL_LOGLEVEL_DEBUG, "%s", line.c_str() + 7);
            continue;
        }
        papplLogJob(job, PAPPL_LOGLEVEL_INFO, "%s", line.c_str());
        const std::size_t colon = line.find(": ");
        if (colon != std::string::npos) message = line.substr(colon + 2);
    }
    return message;
}

}  // namespace

const JobDelivery& DeliveryOf(pappl_job_t* job) {
    pappl_pr_driver_data_t data;
    papplPrinterGetDriverData(papplJobGetPrinter(job), &data);
    return *static_cast<const JobDelivery*>(data.extension);
}

bool HandOverDocument(pappl_job_t* job, const JobDelivery& delivery, const std::string& path) {
    const char* user = papplJobGetUsername(job);
    const char* title = papplJobGetName(job);
    auto program =
        Start({delivery.program, user != nullptr ? user : "", title != nullptr ? title : "", path});
    if (!program) {
        papplJobSetMessage(job, "Cannot start %s: %s.", delivery.program.c_str(),
                           std::strerror(errno));
        return false;
    }
    const std::string text = Collect(job, *program);
    const int status = Reap(program->pid);
    std::string message = JobMessage(job, text);
    if (status < 0)
        message = "The delivery ended on signal " + std::to_string(-status) + " (" +
                  ::strsignal(-status) + "); no PDF was made.";
    if (!message.empty()) papplJobSetMessage(job, "%s", message.c_str());
    return status == CUPS_BACKEND_OK;
}
