// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <cups/http.h>
#include <sys/types.h>

#include <gtest/gtest.h>
#include <chrono>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// What a shell command printed (standard output and error together) and
// its exit code.
struct Ran {
    int exitCode;
    std::string output;
};
Ran Shell(const std::string& command);
// The text as one word for the shell.
std::string Quote(const std::string& text);

// A port of 127.0.0.1 nobody listens on now, for a server started a moment
// later.
int FreePort();

// Polls until `done` holds; false when `seconds` passed first.
bool WaitFor(const std::function<bool()>& done, int seconds = 30);

// A job as the scheduler shows it: its state ("pending-held", "completed",
// "canceled", ...) and the last message its backend gave.
struct JobStatus {
    std::string state;
    std::string message;
};

// The job id in what lp printed ("request id is Scrivanto-7 ...").
std::string RequestId(const Ran& lp);

// A private CUPS scheduler for one test: its own configuration, spool, log
// and program folders under a fresh folder, listening on a free port of
// 127.0.0.1 and on a socket, with the build's backend. The machine's own
// scheduler and queues are never touched.
class PrivateCups {
public:
    enum class Backend { Installed, Missing };
    // The stock policies, only the one that takes any user name claimed, or
    // the stock ones refusing to add a class.
    enum class Policies { Stock, NoAuthenticating, NoNewClasses };
    explicit PrivateCups(Backend backend = Backend::Installed, Policies policies = Policies::Stock);
    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;
    ~PrivateCups();

    bool Running() const { return m_pid > 0; }
    const std::string& Root() const { return m_root; }
    std::string Socket() const { return m_root + "/cups.sock"; }
    // CUPS_SERVER for a command line, pointing at this scheduler.
    std::string Client() const { return "CUPS_SERVER=" + Quote(Socket()) + " "; }
    // The system-wide printer settings the backend reads.
    void SetPrinterConfig(const std::string& text) const;
    std::string ConfigPath() const { return m_root + "/printer.conf"; }
    // What the scheduler logged about jobs, to explain a failure or show a
    // job's messages.
    std::string JobLog() const;
    // The operation policy of a queue or class, as the scheduler tells it.
    std::string PolicyOf(const std::string& destination) const;
    // True when no job waits for the printer or prints; held jobs wait for
    // their user, not for the printer.
    bool Idle() const;
    JobStatus StatusOf(const std::string& jobId) const;
    // Whether the job `jobId` is in `state` and its backend said `says`
    // (the start of a line; the scheduler keeps only warnings and errors as
    // the job's message once it has ended).
    bool JobIs(const std::string& jobId, const std::string& state, const std::string& says) const;
    void Stop();

private:
    std::unique_ptr<http_t, void (*)(http_t*)> Connect() const;

    std::string m_root;
    pid_t m_pid = -1;
};

// A local account made for one test and deleted afterwards, with a home
// folder of its own.
class ThrowawayUser {
public:
    ThrowawayUser(const std::string& homeParent, const std::string& tag);
    ThrowawayUser(const ThrowawayUser&) = delete;
    ThrowawayUser& operator=(const ThrowawayUser&) = delete;
    ~ThrowawayUser();

    const std::string& Name() const { return m_name; }
    const std::string& Home() const { return m_home; }
    std::string StateFolder() const { return m_home + "/.local/state/Tavrol/Scrivanto"; }
    std::string Spool() const { return StateFolder() + "/spool"; }
    // The prefix that runs a program as this user.
    std::string As() const;
    // Runs a command line as this user, in their home.
    Ran Run(const std::string& command) const;

private:
    std::string m_name;
    std::string m_home;
};

// A program running while a test runs, ended by its process id.
class Background {
public:
    // Runs `command` with sh; its output goes to `logFile`.
    Background(const std::string& command, const std::string& logFile);
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;
    ~Background();
    // Ends it with `signal` and waits; its exit status as the shell sees it.
    int Stop(int signal = 15);
    pid_t Pid() const { return m_pid; }

private:
    pid_t m_pid;
};

// How often `part` occurs in `text`.
std::size_t CountOf(const std::string& text, const std::string& part);

// The files in a folder (names only), sorted; empty when it does not exist.
std::vector<std::string> FilesIn(const std::string& folder);

// The build's conversion program as the backend should start it. Until the
// program takes --end-mark-fd, a stand-in passes it the job without that
// option, with the title where the job's own title comment is looked for
// first, so the tests show the same names.
std::string ConversionProgramFor(const PrivateCups& cups);

// Runs the build's kestrum against the private scheduler; one that hangs
// is ended after a minute.
Ran Kestrum(const PrivateCups& cups, const std::string& arguments);

// A PostScript job of `pages` pages, each saying "Page N", whose own title
// comment is `ownTitle`; `padding` bytes of comments make it larger.
std::string PostScriptJob(int pages, const std::string& ownTitle, std::size_t padding = 0);

// The printer installed on a private scheduler, and a local user to print.
class PrintingTest : public ::testing::Test {
protected:
    void SetUp() override;
    // How kestrum installs the printer.
    virtual std::string Installation() const { return "install"; }
    // A file anyone may read, for `lp`.
    std::string JobFile(const std::string& name, const std::string& content) const;
    // Prints `file` as `who` with `lp`, with a title when one is given.
    Ran Print(const ThrowawayUser& who, const std::string& file,
              const std::string& title = {}) const;
    // A stand-in for the dialog program: it logs "start" with its arguments
    // and runs `body` (by default: keeps the job it reads in `received/` and
    // waits a second). Then, as the program does, it logs "end" and ends
    // with 0 when the job's end mark came, otherwise "cut short" and 4.
    std::string StandInProgram(const ThrowawayUser& who, const std::string& body = {}) const;
    std::string StandInLog(const ThrowawayUser& who) const { return who.Home() + "/stand-in.log"; }
    // The user's agent, starting the stand-in (with `body`, as above).
    std::unique_ptr<Background> StartAgent(const ThrowawayUser& who,
                                           const std::string& body = {}) const;
    // Runs `command`, an agent, as `who` and waits until it listens.
    std::unique_ptr<Background> StartAgentCommand(const ThrowawayUser& who,
                                                  const std::string& command) const;
    std::string AgentLog(const ThrowawayUser& who) const;
    // Makes `who`'s desktop name "Dokumente" in the home as the documents
    // folder (without making it); its path.
    std::string SetDocumentsFolder(const ThrowawayUser& who) const;
    // A PDF of the PostScript job `postScript`, for `lp`.
    std::string JobPdf(const std::string& name, const std::string& postScript) const;
    // Runs the backend as CUPS does (as root, for the queue "Scrivanto" of
    // the private scheduler) for `who`, with `input` on standard input;
    // `changedEnvironment` ("NAME=value ...") replaces what CUPS would give.
    Ran RunBackend(const std::string& user, const std::string& title, const std::string& input,
                   const std::string& changedEnvironment = {}) const;
    std::string BackendCommand(const std::string& user, const std::string& title,
                               const std::string& changedEnvironment = {}) const;

    std::unique_ptr<PrivateCups> cups;
    std::unique_ptr<ThrowawayUser> user;
};

// The server setting: a job whose user runs no agent becomes a PDF in that
// user's documents folder at once.
class ServerPrintingTest : public PrintingTest {
protected:
    void SetUp() override;
    // Printer settings beyond the server setting itself.
    virtual std::string MoreSettings() const { return {}; }
    const std::string& Documents() const { return documents; }
    // The PDF is in the documents folder and the scheduler has done.
    bool Arrived(const std::string& name) const;

    std::string documents;
};
