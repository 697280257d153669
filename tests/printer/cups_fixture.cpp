// SPDX-License-Identifier: AGPL-3.0-or-later
#include "tests/printer/cups_fixture.h"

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

int ExitCodeOf(int status) {
    if (status == -1) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A port nobody listens on now; the scheduler takes it a moment later.
int FreePort() {
    UniqueFd probe(::socket(AF_INET, SOCK_STREAM, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (::bind(probe.Get(), reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::getsockname(probe.Get(), reinterpret_cast<sockaddr*>(&address), &size) != 0)
        throw std::runtime_error("no free port");
    return ntohs(address.sin_port);
}

// The configuration templates the benchmark uses too, filled in.
std::string FromTemplate(const std::string& name, const std::string& root, int port) {
    std::string text = ReadTextFile(std::string(PRIVATE_CUPS_TEMPLATES) + "/" + name + ".in");
    for (const auto& [key, value] :
         {std::pair<std::string, std::string>{"@ROOT@", root}, {"@PORT@", std::to_string(port)}}) {
        for (auto at = text.find(key); at != std::string::npos; at = text.find(key, at))
            text.replace(at, key.size(), value);
    }
    return text;
}

}  // namespace

Ran Shell(const std::string& command) {
    Ran ran{-1, {}};
    FILE* pipe = ::popen(("(" + command + ") 2>&1").c_str(), "r");
    if (pipe == nullptr) return ran;
    char buffer[4096];
    while (std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe))
        ran.output.append(buffer, got);
    ran.exitCode = ExitCodeOf(::pclose(pipe));
    return ran;
}

std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

bool WaitFor(const std::function<bool()>& done, int seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

PrivateCups::PrivateCups(Backend backend) {
    std::string pattern = "/tmp/scrivanto-cups-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    m_root = pattern;
    // The scheduler's filters run as lp and the test users live below.
    ::chmod(m_root.c_str(), 0755);
    for (const char* folder :
         {"etc", "spool", "spool/tmp", "cache", "state", "log", "lib/backend", "home"})
        fs::create_directories(m_root + "/" + folder);
    for (const char* folder : {"filter", "daemon", "cgi-bin", "monitor", "notifier", "driver"})
        fs::create_directory_symlink(std::string("/usr/lib/cups/") + folder,
                                     m_root + "/lib/" + folder);
    if (backend == Backend::Installed) {
        const std::string installed = m_root + "/lib/backend/scrivanto";
        fs::copy_file(SCRIVANTO_BACKEND, installed);
        ::chmod(installed.c_str(), 0700);
    }
    const int port = FreePort();
    for (const char* name : {"cups-files.conf", "cupsd.conf"})
        WriteTextFile(m_root + "/" + name, FromTemplate(name, m_root, port));
    SetPrinterConfig("");
    m_pid = ::fork();
    if (m_pid == 0) {
        const std::string log = m_root + "/log/cupsd.out";
        std::freopen(log.c_str(), "w", stdout);
        std::freopen(log.c_str(), "a", stderr);
        ::execlp("cupsd", "cupsd", "-f", "-c", (m_root + "/cupsd.conf").c_str(), "-s",
                 (m_root + "/cups-files.conf").c_str(), nullptr);
        ::_exit(127);
    }
    if (!WaitFor([&] { return Shell(Client() + "lpstat -r").output == "scheduler is running\n"; },
                 20))
        throw std::runtime_error("the private scheduler did not start: " +
                                 ReadTextFile(m_root + "/log/cupsd.out"));
}

PrivateCups::~PrivateCups() {
    Stop();
    std::error_code ignored;
    fs::remove_all(m_root, ignored);
}

void PrivateCups::SetPrinterConfig(const std::string& text) const {
    WriteTextFile(ConfigPath(), text);
    ::chmod(ConfigPath().c_str(), 0644);
}

std::string PrivateCups::JobLog() const {
    return Shell("grep -F '[Job ' " + Quote(m_root + "/log/error_log") +
                 " | grep -v -e envp -e argv | tail -40")
        .output;
}

bool PrivateCups::Idle() const {
    const Ran jobs = Shell(Client() + "lpstat -o");
    return jobs.exitCode == 0 && jobs.output.empty();
}

void PrivateCups::Stop() {
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGTERM);
    int status = 0;
    ::waitpid(m_pid, &status, 0);
    m_pid = -1;
}

ThrowawayUser::ThrowawayUser(const std::string& homeParent, const std::string& tag) {
    m_name = "scrv" + std::to_string(::getpid()) + tag;
    m_home = homeParent + "/" + m_name;
    const Ran added = Shell("useradd -M -N -g users -d " + Quote(m_home) + " -s /bin/sh " + m_name);
    if (added.exitCode != 0) throw std::runtime_error("useradd: " + added.output);
    fs::create_directories(m_home);
    Shell("chown " + m_name + ":users " + Quote(m_home) + " && chmod 700 " + Quote(m_home));
}

ThrowawayUser::~ThrowawayUser() {
    Shell("userdel -f " + m_name);
}

std::string ThrowawayUser::As() const {
    return "setpriv --reuid=" + m_name + " --regid=users --init-groups env HOME=" + Quote(m_home) +
           " USER=" + m_name + " ";
}

Ran ThrowawayUser::Run(const std::string& command) const {
    return Shell(As() + "sh -c " + Quote("cd " + Quote(m_home) + " && " + command));
}

Background::Background(const std::string& command, const std::string& logFile) {
    m_pid = ::fork();
    if (m_pid == 0) {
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

int Background::Stop(int signal) {
    if (m_pid <= 0) return -1;
    ::kill(m_pid, signal);
    int status = 0;
    ::waitpid(m_pid, &status, 0);
    m_pid = -1;
    return ExitCodeOf(status);
}

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string ConversionProgramFor(const PrivateCups& cups) {
    if (Shell(Quote(SCRIVANTO_BINARY) + " --help").output.find("--title") != std::string::npos)
        return SCRIVANTO_BINARY;
    const std::string standIn = cups.Root() + "/scrivanto-with-title";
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

Ran Kestrum(const PrivateCups& cups, const std::string& arguments) {
    return Shell(cups.Client() + Quote(KESTRUM_BINARY) + " " + arguments);
}

std::string PostScriptJob(int pages, const std::string& ownTitle, std::size_t padding) {
    std::string job = "%!PS-Adobe-3.0\n%%Title: " + ownTitle +
                      "\n%%Pages: " + std::to_string(pages) + "\n%%EndComments\n";
    const std::string filler = "% " + std::string(76, 'x') + "\n";
    for (std::size_t written = 0; written < padding; written += filler.size()) job += filler;
    for (int page = 1; page <= pages; ++page) {
        job += "%%Page: " + std::to_string(page) + " " + std::to_string(page) +
               "\n/Helvetica findfont 24 scalefont setfont 72 700 moveto (Page " +
               std::to_string(page) + ") show showpage\n";
    }
    return job + "%%EOF\n";
}

void PrintingTest::SetUp() {
    if (::geteuid() != 0) GTEST_SKIP() << "the backend and throwaway accounts need root";
    cups = std::make_unique<PrivateCups>();
    const Ran install = Kestrum(*cups, Installation() + " --ppd " + SCRIVANTO_PPD_FILE);
    ASSERT_EQ(install.exitCode, 0) << install.output;
    user = std::make_unique<ThrowawayUser>(cups->Root() + "/home", "a");
    fs::create_directories(cups->Root() + "/jobs");
}

std::string PrintingTest::JobFile(const std::string& name, const std::string& content) const {
    const std::string path = cups->Root() + "/jobs/" + name;
    WriteTextFile(path, content);
    ::chmod(path.c_str(), 0644);
    return path;
}

Ran PrintingTest::Print(const ThrowawayUser& who, const std::string& file,
                        const std::string& title) const {
    const std::string titled = title.empty() ? "" : " -t " + Quote(title);
    return Shell(who.As() + cups->Client() + "lp -d Scrivanto" + titled + " " + Quote(file));
}

std::string PrintingTest::StandInProgram(const ThrowawayUser& who) const {
    const std::string path = who.Home() + "/stand-in";
    WriteTextFile(path,
                  "#!/bin/sh\n"
                  "log=" +
                      Quote(StandInLog(who)) +
                      "\n"
                      "mkdir -p " +
                      Quote(who.Home() + "/received") +
                      "\n"
                      "echo \"start $*\" >> \"$log\"\n"
                      "cat > " +
                      Quote(who.Home() + "/received") +
                      "/$$.ps\n"
                      "sleep 1\n"
                      "echo end >> \"$log\"\n");
    Shell("chown " + who.Name() + " " + Quote(path) + " && chmod 755 " + Quote(path));
    return path;
}

std::unique_ptr<Background> PrintingTest::StartAgent(const ThrowawayUser& who) const {
    return StartAgentCommand(who,
                             Quote(SCRIVANTO_AGENT) + " --program " + Quote(StandInProgram(who)));
}

std::unique_ptr<Background> PrintingTest::StartAgentCommand(const ThrowawayUser& who,
                                                            const std::string& command) const {
    auto agent =
        std::make_unique<Background>(who.As() + command, cups->Root() + "/log/agent-" + who.Name());
    const std::string socket = who.StateFolder() + "/agent.sock";
    WaitFor([&] { return fs::exists(socket); }, 10);
    return agent;
}

std::string PrintingTest::AgentLog(const ThrowawayUser& who) const {
    return ReadTextFile(cups->Root() + "/log/agent-" + who.Name());
}

std::string PrintingTest::SetDocumentsFolder(const ThrowawayUser& who) const {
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

std::string PrintingTest::BackendCommand(const std::string& name, const std::string& title) const {
    return "env SCRIVANTO_PRINTER_CONF=" + Quote(cups->ConfigPath()) + " DEVICE_URI=scrivanto:/ " +
           Quote(cups->Root() + "/lib/backend/scrivanto") + " 77 " + Quote(name) + " " +
           Quote(title) + " 1 ''";
}

Ran PrintingTest::RunBackend(const std::string& name, const std::string& title,
                             const std::string& input) const {
    return Shell(BackendCommand(name, title) + " < " + Quote(input));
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
    return fs::exists(documents + "/" + name) && cups->Idle();
}
