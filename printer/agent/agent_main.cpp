// SPDX-License-Identifier: AGPL-3.0-or-later
// The Scrivanto agent runs in the user's desktop session. It receives the
// jobs the user prints to "Scrivanto" and opens the program's dialog for
// each, one at a time, in the order printed; jobs kept while it was not
// running are offered first.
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
#include "printer/agent/job_run.h"
#include "printer/agent/spooled_jobs.h"
#include "printer/agent_socket.h"
#include "printer/printer_folders.h"

namespace {

constexpr const char* kUsage =
    "Usage: scrivanto-agent [--program PATH]\n"
    "Opens Scrivanto for every job printed to the printer \"Scrivanto\".\n"
    "\n"
    "  --program PATH  the program started for each job with the job on its\n"
    "                  standard input (default: scrivanto beside the agent)\n";

// Jobs that arrive while the agent starts may miss the socket and land in
// the spool; looking again this often finds them.
constexpr int kSpoolCheckMilliseconds = 2000;

int Fail(const std::string& text) {
    std::fprintf(stderr, "scrivanto-agent: %s\n", text.c_str());
    return 1;
}

std::string ProgramBesideAgent() {
    const std::string self = RunningProgramPath();
    return self.substr(0, self.rfind('/') + 1) + "scrivanto";
}

class Agent {
public:
    Agent(std::string program, PrinterFolders folders)
        : m_program(std::move(program)), m_folders(std::move(folders)) {}

    int Run(int listener) {
        for (;;) {
            OfferSpooledJobs();
            pollfd wait{listener, POLLIN, 0};
            const int ready = ::poll(&wait, 1, kSpoolCheckMilliseconds);
            if (ready < 0 && errno != EINTR) return Fail(std::strerror(errno));
            if (ready > 0) TakeJob(listener);
        }
    }

private:
    void OfferSpooledJobs() {
        if (m_spoolStuck) return;
        for (const std::string& path : SpooledJobs(m_folders.spool)) {
            UniqueFd job(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
            const JobRun run = RunJob(job.Get(), m_program);
            if (run.end == JobRun::End::NotStarted) {
                // Kept for a later agent that can start the program.
                m_spoolStuck = true;
                Fail("cannot start " + m_program + "; waiting jobs stay in " + m_folders.spool);
                return;
            }
            ::unlink(path.c_str());
        }
    }

    // Only the user's own backend may hand over jobs. It waits for the
    // program's exit code to tell CUPS how the job ended.
    void TakeJob(int listener) {
        UniqueFd connection(::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC));
        if (!connection.IsValid() || PeerUid(connection.Get()) != ::getuid()) return;
        const JobRun run = RunJob(connection.Get(), m_program);
        switch (run.end) {
            case JobRun::End::ProgramExited:
                return Answer(connection.Get(), run.exitCode);
            case JobRun::End::NotStarted:
                Fail("cannot start " + m_program);
                return Answer(connection.Get(), 255);
            case JobRun::End::CutShort:
            case JobRun::End::NotAJob:
                return;  // nobody waits for an answer
        }
    }

    // The backend may have gone meanwhile (its job was cancelled).
    static void Answer(int connection, int exitCode) {
        const unsigned char code = static_cast<unsigned char>(exitCode);
        (void)::send(connection, &code, 1, MSG_NOSIGNAL);
    }

    std::string m_program;
    PrinterFolders m_folders;
    bool m_spoolStuck = false;
};

}  // namespace

int main(int argc, char** argv) {
    std::string program = ProgramBesideAgent();
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--agent") continue;  // as handed on by `scrivanto --agent`
        if (option == "--program" && i + 1 < argc && argv[i + 1][0] == '/') {
            program = argv[++i];
            continue;
        }
        std::fputs(kUsage, option == "--help" ? stdout : stderr);
        return option == "--help" ? 0 : 2;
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
    return Agent(program, folders).Run(listener.Get());
}
