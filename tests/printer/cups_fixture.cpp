// SPDX-License-Identifier: AGPL-3.0-or-later
#include "tests/printer/cups_fixture.h"

#include <cups/cups.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "platform/posix/unique_fd.h"
#include "tests/support/test_environment.h"

namespace fs = std::filesystem;

namespace {

// Gives printing tests a scheduler, accounts and programs of their own. Most helpers compose a
// command line from pieces that end in a space (the account's prefix, then the scheduler's
// address, then the program) and pass it to Shell, so any outside text must go through Quote
// first. PrintingTest::SetUp fixes the order: the scheduler starts, the printer is installed on
// it, and then the account gets a home inside the scheduler's folder. Job files, logs and homes
// share that folder and disappear with it. Processes started by fork are kept by process id and
// must be stopped and waited for before their files go.
int ExitCodeOf(int status) {
    if (status == -1) return -1;
    // Follows the shell's convention for a death by signal: a program ended by SIGTERM (15) gives
    // 128 + 15 = 143.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The configuration templates the benchmark uses too, filled in.
std::string FromTemplate(const std::string& name, const std::string& root, int port) {
    std::string text = ReadTextFile(std::string(PRIVATE_CUPS_TEMPLATES) + "/" + name + ".in");
    for (const auto& [key, value] :
         {std::pair<std::string, std::string>{"@ROOT@", root}, {"@PORT@", std::to_string(port)}}) {
        // The search resumes where the value was just put in, so a value must not contain its own
        // key, or the loop would never end.
        for (auto at = text.find(key); at != std::string::npos; at = text.find(key, at))
            text.replace(at, key.size(), value);
    }
    return text;
}

}  // namespace

// A port nobody listens on now; the scheduler takes it a moment later.
int FreePort() {
    // Closed on return, which frees the port again for the server that is to take it.
    UniqueFd probe(::socket(AF_INET, SOCK_STREAM, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // The address still has port 0 here, which lets the kernel choose a free one; getsockname then
    // reads back the choice.
    if (::bind(probe.Get(), reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::getsockname(probe.Get(), reinterpret_cast<sockaddr*>(&address), &size) != 0)
        throw std::runtime_error("no free port");
    return ntohs(address.sin_port);
}

// The parentheses make the redirection cover the whole command line: in "a && b" the errors of
// both are caught, not just those of b. An exit code of -1 means the shell could not be started or
// its status could not be had.
Ran Shell(const std::string& command) {
    Ran ran{-1, {}};
    FILE* pipe = ::popen(("(" + command + ") 2>&1").c_str(), "r");
    if (pipe == nullptr) return ran;
    char buffer[4096];
    // Reads to the end before pclose, so a command with much output cannot block on a full pipe
    // while it is being waited for.
    while (std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe))
        ran.output.append(buffer, got);
    ran.exitCode = ExitCodeOf(::pclose(pipe));
    return ran;
}

// Nothing is special inside single quotes except the quote itself, so each one closes the word,
// adds an escaped quote and opens it again: it's becomes 'it'\''s'. Empty text becomes '', which
// still counts as an argument.
std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The condition is tested before the clock, so it runs at least once even with 0 seconds. A slow
// condition can overrun the limit, since it is not interrupted.
bool WaitFor(const std::function<bool()>& done, int seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

PrivateCups::PrivateCups(Backend backend, Policies policies) {
    // mkdtemp writes the chosen name over the X's in place, hence the writable buffer.
    std::string pattern = "/tmp/scrivanto-cups-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    m_root = pattern;
    // The scheduler's filters run as lp and the test users live below.
    ::chmod(m_root.c_str(), 0755);
    // lib/backend is a real folder while its neighbours below are links to the system's, so this
    // scheduler finds only the backends put there here.
    for (const char* folder :
         {"etc", "spool", "spool/tmp", "cache", "state", "log", "lib/backend", "home"})
        fs::create_directories(m_root + "/" + folder);
    for (const char* folder : {"filter", "daemon", "cgi-bin", "monitor", "notifier", "driver"})
        fs::create_directory_symlink(std::string("/usr/lib/cups/") + folder,
                                     m_root + "/lib/" + folder);
    // CUPS's own backend, for the driverless queues of the printer
    // application.
    fs::create_symlink("/usr/lib/cups/backend/ipp", m_root + "/lib/backend/ipp");
    // Mode 0700 matters: CUPS runs a backend as root only when group and others have no access to
    // it. With Backend::Missing the file is simply absent.
    if (backend == Backend::Installed) {
        const std::string installed = m_root + "/lib/backend/scrivanto";
        fs::copy_file(SCRIVANTO_BACKEND, installed);
        ::chmod(installed.c_str(), 0700);
    }
    // Chosen once, so both configuration files are filled in with the same port.
    const int port = FreePort();
    WriteTextFile(m_root + "/cups-files.conf", FromTemplate("cups-files.conf", m_root, port));
    std::string scheduler = FromTemplate("cupsd.conf", m_root, port);
    if (policies == Policies::NoAuthenticating) {
        constexpr std::string_view kEnd = "</Policy>\n";
        // The closing tag is searched from the policy's own start, so that of an earlier policy is
        // not taken. The length runs from the opening tag through the closing line. If the
        // template lacks this policy, erase throws std::out_of_range.
        const auto begin = scheduler.find("<Policy authenticated>");
        scheduler.erase(begin, scheduler.find(kEnd, begin) + kEnd.size() - begin);
    }
    if (policies == Policies::NoNewClasses) {
        // A new class is checked against the default policy alone. Only a
        // user rule binds root: addresses never refuse a local client.
        constexpr std::string_view kAdd = "CUPS-Add-Modify-Class ";
        // Takes the operation out of the first list that names it, so that the stricter block
        // added below is the one that covers it. The trailing space is part of the match: the
        // operation must not stand last in its list.
        const auto limit = scheduler.find(kAdd);
        scheduler.erase(limit, kAdd.size());
        // The erased text began at this position, so the offset still points into the same line;
        // searching backwards finds that line's start, and the new block goes in before it.
        const auto line = scheduler.rfind("  <Limit", limit);
        scheduler.insert(line,
                         "  <Limit CUPS-Add-Modify-Class>\n    AuthType Default\n    Require user "
                         "nobody\n    Order deny,allow\n  </Limit>\n");
    }
    WriteTextFile(m_root + "/cupsd.conf", scheduler);
    // Written before the start, so the settings file exists, though empty, from the first job on.
    SetPrinterConfig("");
    m_pid = ::fork();
    // In the child, -f keeps cupsd in the foreground, so m_pid stays the scheduler's own process
    // id. If it cannot be started, _exit leaves without running the exit handlers copied from the
    // test process.
    if (m_pid == 0) {
        const std::string log = m_root + "/log/cupsd.out";
        std::freopen(log.c_str(), "w", stdout);
        // Opened to append, so the file that the line above has just emptied is not truncated a
        // second time.
        std::freopen(log.c_str(), "a", stderr);
        ::execlp("cupsd", "cupsd", "-f", "-c", (m_root + "/cupsd.conf").c_str(), "-s",
                 (m_root + "/cups-files.conf").c_str(), nullptr);
        ::_exit(127);
    }
    // A started process does not yet answer requests, so lpstat is asked until it gives exactly
    // this line. On failure the exception carries what the scheduler printed.
    if (!WaitFor([&] { return Shell(Client() + "lpstat -r").output == "scheduler is running\n"; },
                 20))
        throw std::runtime_error("the private scheduler did not start: " +
                                 ReadTextFile(m_root + "/log/cupsd.out"));
}

// The scheduler has to be gone first, as it writes into this folder. The error code keeps a failed
// removal from throwing out of the destructor.
PrivateCups::~PrivateCups() {
    Stop();
    std::error_code ignored;
    fs::remove_all(m_root, ignored);
}

void PrivateCups::SetPrinterConfig(const std::string& text) const {
    WriteTextFile(ConfigPath(), text);
    ::chmod(ConfigPath().c_str(), 0644);
}

// The search text is matched literally (-F), since "[Job " would otherwise open a bracket
// expression. Lines about arguments and environment are dropped before the last 40 are taken, so
// they do not use up that number.
std::string PrivateCups::JobLog() const {
    std::string log = Shell("grep -F '[Job ' " + Quote(m_root + "/log/error_log") +
                            " | grep -v -e envp -e argv | tail -40")
                          .output;
    // The scheduler escapes the quotes of the messages it logs.
    for (auto at = log.find('\\'); at != std::string::npos; at = log.find('\\', at + 1)) {
        // Only the backslash goes; the quote slides into its place and the next search starts
        // behind it. Backslashes before other characters stay.
        if (at + 1 < log.size() && (log[at + 1] == '"' || log[at + 1] == '\'')) log.erase(at, 1);
    }
    return log;
}

// Failure is returned as text with ipptool's output in it, so a comparison in a test shows the
// cause instead of just a missing value.
std::string PrivateCups::PolicyOf(const std::string& destination) const {
    const std::string test = m_root + "/op-policy.test";
    WriteTextFile(test,
                  "{\nOPERATION Get-Printer-Attributes\nGROUP operation-attributes-tag\n"
                  "ATTR charset attributes-charset utf-8\n"
                  "ATTR naturalLanguage attributes-natural-language en\n"
                  "ATTR uri printer-uri $uri\n"
                  "ATTR keyword requested-attributes printer-op-policy\n"
                  "STATUS successful-ok\nDISPLAY printer-op-policy\n}\n");
    // ipptool reaches a socket by its path as the URI's host, slashes encoded.
    std::string host;
    // /tmp/x/cups.sock becomes %2Ftmp%2Fx%2Fcups.sock; a plain slash would end the host part of
    // the URI.
    for (const char c : Socket()) host += c == '/' ? std::string("%2F") : std::string(1, c);
    const Ran asked = Shell("ipptool -c " + Quote("ipp://" + host + "/printers/" + destination) +
                            " " + Quote(test));
    // A header line, then the value.
    const auto value = asked.output.find("printer-op-policy\n");
    if (asked.exitCode != 0 || value == std::string::npos) return "(unknown: " + asked.output + ")";
    std::string policy =
        asked.output.substr(value + std::string_view("printer-op-policy\n").size());
    return policy.substr(0, policy.find('\n'));
}

// From "request id is Scrivanto-7 (1 file(s))" it cuts out "7", the text between the queue's name
// and the next space. Output without the queue's name, such as an error from lp, gives an empty
// id.
std::string RequestId(const Ran& lp) {
    const auto dash = lp.output.find("Scrivanto-");
    if (dash == std::string::npos) return {};
    const auto start = dash + std::string_view("Scrivanto-").size();
    return lp.output.substr(start, lp.output.find(' ', start) - start);
}

// The result may be empty, so callers check it before use. Each call opens a connection of its
// own, with a limit of 5000 milliseconds, and closes it when the pointer goes.
std::unique_ptr<http_t, void (*)(http_t*)> PrivateCups::Connect() const {
    return {httpConnect2(Socket().c_str(), 0, nullptr, AF_LOCAL, HTTP_ENCRYPTION_NEVER, 1, 5000,
                         nullptr),
            httpClose};
}

// A failed connection or query counts as not idle, so a WaitFor on it keeps polling rather than
// taking an unreachable scheduler for a finished one.
bool PrivateCups::Idle() const {
    const auto http = Connect();
    if (!http) return false;
    cups_job_t* jobs = nullptr;
    // No queue name and a 0 for "my jobs" ask for the jobs of every queue and user. Active jobs
    // include held ones, so the loop below has to look at the states.
    const int count = cupsGetJobs2(http.get(), &jobs, nullptr, 0, CUPS_WHICHJOBS_ACTIVE);
    bool idle = count >= 0;
    for (int i = 0; i < count; ++i)
        idle =
            idle && jobs[i].state != IPP_JSTATE_PENDING && jobs[i].state != IPP_JSTATE_PROCESSING;
    cupsFreeJobs(count, jobs);
    return idle;
}

// Both fields stay empty when the scheduler cannot be reached or does not give the attribute, so
// an empty state means unknown.
JobStatus PrivateCups::StatusOf(const std::string& jobId) const {
    const auto http = Connect();
    if (!http) return {};
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr,
                 ("ipp://localhost/jobs/" + jobId).c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, "root");
    // cupsDoRequest frees the request itself; only the response is left to delete. The state
    // arrives as a number and is turned into its keyword: 4 becomes "pending-held".
    ipp_t* response = cupsDoRequest(http.get(), request, "/");
    JobStatus status;
    if (ipp_attribute_t* state = ippFindAttribute(response, "job-state", IPP_TAG_ENUM))
        status.state = ippEnumString("job-state", ippGetInteger(state, 0));
    if (ipp_attribute_t* message =
            ippFindAttribute(response, "job-printer-state-message", IPP_TAG_TEXT))
        status.message = ippGetString(message, 0, nullptr);
    ippDelete(response);
    return status;
}

// The state is asked first, and the log is read only when it fits. The closing bracket in the
// search text keeps job 7 from matching the lines of job 70.
bool PrivateCups::JobIs(const std::string& jobId, const std::string& state,
                        const std::string& says) const {
    if (StatusOf(jobId).state != state) return false;
    const std::string log = ReadTextFile(m_root + "/log/error_log");
    // The scheduler's log escapes quotes.
    std::string line = "[Job " + jobId + "] ";
    // Puts the escape into the expected text, whereas JobLog takes it out of the log: can't is
    // looked for as can\'t.
    for (const char c : says) line += c == '\'' ? std::string("\\'") : std::string(1, c);
    return log.find(line) != std::string::npos;
}

// The guard makes a second call, such as the destructor's after an explicit stop, do nothing. It
// must stay ahead of kill, for which -1 means every process it may signal.
void PrivateCups::Stop() {
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGTERM);
    int status = 0;
    ::waitpid(m_pid, &status, 0);
    m_pid = -1;
}

// Process 4321 with tag "a" gives scrv4321a. Test processes running side by side thus get
// different names, but two accounts within one process need different tags. The tag goes into
// commands unquoted, so it must be plain letters or digits.
ThrowawayUser::ThrowawayUser(const std::string& homeParent, const std::string& tag) {
    m_name = "scrv" + std::to_string(::getpid()) + tag;
    m_home = homeParent + "/" + m_name;
    const Ran added = Shell("useradd -M -N -g users -d " + Quote(m_home) + " -s /bin/sh " + m_name);
    if (added.exitCode != 0) throw std::runtime_error("useradd: " + added.output);
    fs::create_directories(m_home);
    // The folder was made by root, so it is handed over before it is closed to everyone else.
    Shell("chown " + m_name + ":users " + Quote(m_home) + " && chmod 700 " + Quote(m_home));
    // The tests run the build's programs as this user. A clone under a
    // folder only root may enter (Debian's /root is 0700) would fail every
    // test far from its cause.
    if (Shell(As() + "test -x " + Quote(SCRIVANTO_BINARY)).exitCode != 0) {
        // The destructor does not run for an object whose constructor throws, so the account is
        // deleted here.
        Shell("userdel -f " + m_name);
        throw std::runtime_error(std::string("an account other than root cannot run ") +
                                 SCRIVANTO_BINARY +
                                 ": put the clone where every account may enter its folders "
                                 "(not under /root)");
    }
}

// Deletes the account but not its home, which lies under the parent folder given by the caller and
// goes with that.
ThrowawayUser::~ThrowawayUser() {
    Shell("userdel -f " + m_name);
}

// Ends in env and a space, so what follows may begin with more NAME=value words, as
// PrivateCups::Client() does. Both setpriv and env replace themselves with the program they start,
// so the process id stays the same.
std::string ThrowawayUser::As() const {
    return "setpriv --reuid=" + m_name + " --regid=users --init-groups env HOME=" + Quote(m_home) +
           " USER=" + m_name + " ";
}

// Quoted twice, once for each shell: the home as a word of the inner command line, then that whole
// line as the argument of sh -c. Redirections in the command are thereby opened by the user's
// shell, not by root's.
Ran ThrowawayUser::Run(const std::string& command) const {
    return Shell(As() + "sh -c " + Quote("cd " + Quote(m_home) + " && " + command));
}

// Returns at once, whether or not the program could be started; a command that is not found shows
// only as exit status 127 from Stop.
Background::Background(const std::string& command, const std::string& logFile) {
    m_pid = ::fork();
    if (m_pid == 0) {
        // Both streams append, so a second program with the same log file keeps the first one's
        // lines.
        std::freopen(logFile.c_str(), "a", stdout);
        std::freopen(logFile.c_str(), "a", stderr);
        // exec, so the process id is the program's and stopping it is exact
        ::execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), nullptr);
        ::_exit(127);
    }
}

Background::~Background() {
    Stop();
}

// Blocks until the program has really ended. It returns the program's own code if it handled the
// signal and exited, or 143 if SIGTERM killed it; -1 means there was nothing left to stop.
int Background::Stop(int signal) {
    if (m_pid <= 0) return -1;
    ::kill(m_pid, signal);
    int status = 0;
    ::waitpid(m_pid, &status, 0);
    m_pid = -1;
    return ExitCodeOf(status);
}

std::size_t CountOf(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    // Moves on by one character, so overlapping finds count: "aa" occurs twice in "aaa".
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // With the error code, a folder that cannot be opened gives an empty loop instead of an
    // exception. Subfolders are listed as well.
    for (const auto& entry : fs::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    // Directory order is unspecified; sorting lets tests compare the whole list.
    std::sort(names.begin(), names.end());
    return names;
}

std::string ConversionProgramFor(const PrivateCups& cups) {
    if (Shell(Quote(SCRIVANTO_BINARY) + " --help").output.find("--end-mark-fd") !=
        std::string::npos)
        return SCRIVANTO_BINARY;
    const std::string standIn = cups.Root() + "/scrivanto-with-title";
    // The loop keeps the output and the title and drops every other argument. The title is passed
    // to printf as data, so a percent sign in it survives, while the doubled ones in the format
    // print singly: the job then starts with %!PS and %%Title: followed by the title. cat adds the
    // real job from standard input.
    WriteTextFile(standIn,
                  "#!/bin/sh\n"
                  "output=; title=\n"
                  "while [ $# -gt 0 ]; do case \"$1\" in\n"
                  "  --output) output=$2; shift 2;;\n"
                  "  --title) title=$2; shift 2;;\n"
                  "  *) shift;;\n"
                  "esac; done\n"
                  "{ printf '%%!PS\\n%%%%Title: %s\\n' \"$title\"; cat; } | exec " +
                      Quote(SCRIVANTO_BINARY) + " --output \"$output\"\n");
    ::chmod(standIn.c_str(), 0755);
    return standIn;
}

// The arguments go to the shell as they are, so callers quote their own words. After 60 seconds
// timeout sends SIGTERM, and 5 seconds later SIGKILL.
Ran Kestrum(const PrivateCups& cups, const std::string& arguments) {
    return Shell(cups.Client() + "timeout -k 5 60 " + Quote(KESTRUM_BINARY) + " " + arguments);
}

std::string PostScriptJob(int pages, const std::string& ownTitle, std::size_t padding) {
    std::string job = "%!PS-Adobe-3.0\n%%Title: " + ownTitle +
                      "\n%%Pages: " + std::to_string(pages) + "\n%%EndComments\n";
    // A line of 2 + 76 + 1 = 79 bytes. Whole lines are added until the padding is reached, so 100
    // becomes 158 bytes and 0 adds none.
    const std::string filler = "% " + std::string(76, 'x') + "\n";
    for (std::size_t written = 0; written < padding; written += filler.size()) job += filler;
    for (int page = 1; page <= pages; ++page) {
        job += "%%Page: " + std::to_string(page) + " " + std::to_string(page) +
               "\n/Helvetica findfont 24 scalefont setfont 72 700 moveto (Page " +
               std::to_string(page) + ") show showpage\n";
    }
    return job + "%%EOF\n";
}

// Without root it skips before anything is made, leaving both pointers null. A skip or failed
// assertion only leaves this function, so an overriding SetUp must check for both before it goes
// on.
void PrintingTest::SetUp() {
    if (::geteuid() != 0) GTEST_SKIP() << "the backend and throwaway accounts need root";
    cups = std::make_unique<PrivateCups>();
    const Ran install = Kestrum(*cups, Installation() + " --ppd " + SCRIVANTO_PPD_FILE);
    ASSERT_EQ(install.exitCode, 0) << install.output;
    // The home lies in the scheduler's folder, which is readable by all and removed with it.
    user = std::make_unique<ThrowawayUser>(cups->Root() + "/home", "a");
    fs::create_directories(cups->Root() + "/jobs");
}

std::string PrintingTest::JobFile(const std::string& name, const std::string& content) const {
    const std::string path = cups->Root() + "/jobs/" + name;
    WriteTextFile(path, content);
    ::chmod(path.c_str(), 0644);
    return path;
}

// Without a title the -t option is left out altogether, so lp names the job itself, after the
// file.
Ran PrintingTest::Print(const ThrowawayUser& who, const std::string& file,
                        const std::string& title) const {
    const std::string titled = title.empty() ? "" : " -t " + Quote(title);
    return Shell(who.As() + cups->Client() + "lp -d Scrivanto" + titled + " " + Quote(file));
}

std::string PrintingTest::StandInProgram(const ThrowawayUser& who, const std::string& body) const {
    const std::string path = who.Home() + "/stand-in";
    // Already quoted, so what the script adds behind it, /$$.ps, stays open to the shell: each run
    // stores its job under its own process id.
    const std::string received = Quote(who.Home() + "/received");
    // The end mark is one byte on descriptor 3: head reads at most one, and a count of 1 means the
    // job came whole. That check follows the body, so the body decides how long the program seems
    // busy, and it can use $log too.
    WriteTextFile(path, "#!/bin/sh\nlog=" + Quote(StandInLog(who)) + "\nmkdir -p " + received +
                            "\necho \"start $*\" >> \"$log\"\n" +
                            (body.empty() ? "cat > " + received + "/$$.ps\nsleep 1\n" : body) +
                            "\nif [ \"$(head -c 1 <&3 | wc -c)\" = 1 ]; then\n"
                            "  echo end >> \"$log\"\nelse\n"
                            "  echo 'cut short' >> \"$log\"; exit 4\nfi\n");
    Shell("chown " + who.Name() + " " + Quote(path) + " && chmod 755 " + Quote(path));
    return path;
}

std::unique_ptr<Background> PrintingTest::StartAgent(const ThrowawayUser& who,
                                                     const std::string& body) const {
    return StartAgentCommand(
        who, Quote(SCRIVANTO_AGENT) + " --program " + Quote(StandInProgram(who, body)));
}

// The command may begin with NAME=value words, which the env at the end of the user's prefix
// takes. Its log is named after the user, so agents started one after the other for the same user
// share it.
std::unique_ptr<Background> PrintingTest::StartAgentCommand(const ThrowawayUser& who,
                                                            const std::string& command) const {
    // It releases the jobs it has run on this scheduler.
    auto agent = std::make_unique<Background>(who.As() + cups->Client() + command,
                                              cups->Root() + "/log/agent-" + who.Name());
    const std::string socket = who.StateFolder() + "/agent.sock";
    // The socket's appearance is the sign that jobs can reach the agent. After 10 seconds the
    // agent is returned either way.
    WaitFor([&] { return fs::exists(socket); }, 10);
    return agent;
}

std::string PrintingTest::AgentLog(const ThrowawayUser& who) const {
    return ReadTextFile(cups->Root() + "/log/agent-" + who.Name());
}

std::string PrintingTest::SetDocumentsFolder(const ThrowawayUser& who) const {
    // The single quotes around the echoed text keep $HOME unexpanded in the file, leaving it to
    // whoever reads the setting.
    who.Run(
        "mkdir -p .config && echo 'XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"' > "
        ".config/user-dirs.dirs");
    return who.Home() + "/Dokumente";
}

std::string PrintingTest::JobPdf(const std::string& name, const std::string& postScript) const {
    const std::string pdf = cups->Root() + "/jobs/" + name;
    const Ran made = Shell("gs -q -dNOPAUSE -dBATCH -sDEVICE=pdfwrite -sOutputFile=" + Quote(pdf) +
                           " " + Quote(postScript));
    if (made.exitCode != 0)
        throw std::runtime_error("gs could not make " + name + ": " + made.output);
    ::chmod(pdf.c_str(), 0644);
    return pdf;
}

// The five arguments are those CUPS gives a backend: job id, user, title, copies and options. No
// file name follows, so the job comes on standard input. The changed environment stands after the
// defaults because env lets the last value of a name win: PRINTER=Other replaces
// PRINTER=Scrivanto. It is not quoted, so it can hold several assignments.
std::string PrintingTest::BackendCommand(const std::string& name, const std::string& title,
                                         const std::string& changedEnvironment) const {
    return "env SCRIVANTO_PRINTER_CONF=" + Quote(cups->ConfigPath()) +
           " DEVICE_URI=scrivanto:/ PRINTER=Scrivanto CUPS_SERVER=" + Quote(cups->Socket()) + " " +
           changedEnvironment + " " + Quote(cups->Root() + "/lib/backend/scrivanto") + " 77 " +
           Quote(name) + " " + Quote(title) + " 1 ''";
}

// Shell joins standard error to the output, so the messages the backend writes there for the
// scheduler can be checked in the result.
Ran PrintingTest::RunBackend(const std::string& name, const std::string& title,
                             const std::string& input,
                             const std::string& changedEnvironment) const {
    return Shell(BackendCommand(name, title, changedEnvironment) + " < " + Quote(input));
}

void ServerPrintingTest::SetUp() {
    PrintingTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    cups->SetPrinterConfig("# a print server\nwithout-agent = convert\nprogram = " +
                           ConversionProgramFor(*cups) + "\n" + MoreSettings());
    // The documents folder the user's desktop names, not the home.
    documents = SetDocumentsFolder(*user);
}

bool ServerPrintingTest::Arrived(const std::string& name) const {
    // The file alone is not enough, as it may exist while its job is still being processed. The
    // scheduler is asked only once the file is there.
    return fs::exists(documents + "/" + name) && cups->Idle();
}
