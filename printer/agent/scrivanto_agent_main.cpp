// SPDX-License-Identifier: AGPL-3.0-or-later
// The Scrivanto agent runs in the user's desktop session. It receives the
// jobs the user prints to "Scrivanto", which the backend keeps in the
// user's spool, and opens the program's dialog for each, one at a time, in
// the order printed.
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/known_folders.h"
#include "platform/program_options.h"
#include "printer/agent/spool_runner.h"
#include "printer/agent_socket.h"
#include "printer/printer_folders.h"

namespace {

constexpr const char* kUsage =
    "Usage: scrivanto-agent [--program PATH]\n"
    "Opens Scrivanto for every job printed to the printer \"Scrivanto\".\n"
    "\n"
    "  --program PATH  the program started for each job with the job on its\n"
    "                  standard input (default: scrivanto beside the agent)\n"
    "  --help          show this help and exit\n"
    "  --version       show the version and exit\n";

constexpr ProgramUsage kProgram{"scrivanto-agent", kUsage};

// A backend's wake-up can be missed (the agent was starting, or busy with
// a dialog); looking at the spool this often finds its job anyway.
constexpr int kSpoolCheckMilliseconds = 2000;

int Fail(const std::string& text) {
    std::fprintf(stderr, "scrivanto-agent: %s\n", text.c_str());
    return 1;
}

std::string ProgramBesideAgent() {
    const std::string self = RunningProgramPath();
    return self.substr(0, self.rfind('/') + 1) + "scrivanto";
}

// Backends connect only to say that a job waits in the spool.
void TakeWakeUps(int listener) {
    for (;;) {
        UniqueFd connection(::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC));
        if (!connection.IsValid()) return;
    }
}

int Run(SpoolRunner& runner, int listener) {
    runner.Recover();
    for (;;) {
        runner.RunWaitingJobs();
        runner.RetryReleases();
        pollfd wait{listener, POLLIN, 0};
        const int ready = ::poll(&wait, 1, kSpoolCheckMilliseconds);
        if (ready < 0 && errno != EINTR) return Fail(std::strerror(errno));
        if (ready > 0) TakeWakeUps(listener);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string program = ProgramBesideAgent();
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--agent") continue;  // as handed on by `scrivanto --agent`
        if (auto answer = AnswerHelpOrVersion(kProgram, option)) return *answer;
        if (option != "--program") return RefuseCommandLine(kProgram, UnknownArgument(option));
        if (i + 1 == argc || argv[i + 1][0] != '/')
            return RefuseCommandLine(kProgram, "--program needs the program's absolute path");
        program = argv[++i];
    }
    ::signal(SIGPIPE, SIG_IGN);
    const passwd* self = ::getpwuid(::getuid());
    if (self == nullptr || self->pw_dir == nullptr) return Fail("who am I?");
    const PrinterFolders folders = PrinterFoldersOf(self->pw_dir);
    for (const std::string& folder : {folders.state, folders.spool}) {
        if (auto problem = PreparePrivateFolder(folder, ::getuid())) return Fail(*problem);
    }
    // One agent per user: a second one (another login) leaves it to the first.
    UniqueFd lock(::open((folders.state + "/agent.lock").c_str(),
                         O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!lock.IsValid()) return Fail(std::strerror(errno));
    if (::flock(lock.Get(), LOCK_EX | LOCK_NB) != 0) {
        std::fputs("scrivanto-agent: already running for this user.\n", stderr);
        return 0;
    }
    UniqueFd listener = ListenForJobs(folders.socket);
    if (!listener.IsValid()) return Fail("cannot listen at " + folders.socket);
    SpoolRunner runner(program, folders);
    return Run(runner, listener.Get());
}
