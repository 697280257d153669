// SPDX-License-Identifier: AGPL-3.0-or-later
// A job handed over by a starter (the printer's backend or agent) that
// confirms its end on a pipe of its own: only a confirmed job becomes a PDF.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/pdf_inspect.h"
#include "tests/support/test_environment.h"

namespace {

enum class StarterEnd {
    MarkWritten,    // the whole job, then the byte
    ClosedWithout,  // the job, then both pipes closed without the byte
    KilledMidJob,   // part of the job, then the starter is killed
};

void WriteAll(int fd, const std::string& text) {
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) ::_exit(126);
        done += static_cast<std::size_t>(n);
    }
}

// The starter's part, in a process of its own: it starts the program with
// the job on a pipe and the end mark on a second, and reports the
// program's process number on `report` once the first `sent` bytes are out.
[[noreturn]] void Starter(const std::string& home, const std::string& output,
                          const std::string& job, std::size_t sent, StarterEnd end, int report) {
    int jobPipe[2], markPipe[2];
    if (::pipe(jobPipe) != 0 || ::pipe(markPipe) != 0) ::_exit(125);
    const pid_t program = ::fork();
    if (program == 0) {
        ::dup2(jobPipe[0], 0);
        ::dup2(markPipe[0], 5);
        for (const int fd : {jobPipe[0], jobPipe[1], markPipe[0], markPipe[1], report})
            if (fd != 0 && fd != 5) ::close(fd);
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
        ::setenv("TMPDIR", home.c_str(), 1);
        ::execl(SCRIVANTO_BINARY, SCRIVANTO_BINARY, "--end-mark-fd", "5", "--output",
                output.c_str(), nullptr);
        ::_exit(127);
    }
    ::close(jobPipe[0]);
    ::close(markPipe[0]);
    WriteAll(jobPipe[1], job.substr(0, sent));
    WriteAll(report, std::string(reinterpret_cast<const char*>(&program), sizeof program));
    if (end == StarterEnd::KilledMidJob) ::pause();
    ::close(jobPipe[1]);
    if (end == StarterEnd::MarkWritten) WriteAll(markPipe[1], "\n");
    ::close(markPipe[1]);
    int status = 0;
    ::waitpid(program, &status, 0);
    ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128);
}

// The exit code of the program, or minus the signal that ended it.
int ExitCodeOf(pid_t pid) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1000;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// Orphaned programs come to this process, so a killed starter's program
// can still be waited for.
class EndMarkTest : public ::testing::Test {
protected:
    void SetUp() override { ::prctl(PR_SET_CHILD_SUBREAPER, 1); }
    void TearDown() override { ::prctl(PR_SET_CHILD_SUBREAPER, 0); }

    // Runs one job through a starter that ends the way `end` says and
    // returns the program's exit code.
    int Run(const std::string& job, std::size_t sent, StarterEnd end) {
        int report[2];
        if (::pipe(report) != 0) return -1001;
        const pid_t starter = ::fork();
        if (starter == 0) {
            ::close(report[0]);
            Starter(home.path(), out.path(), job, sent, end, report[1]);
        }
        ::close(report[1]);
        pid_t program = -1;
        const bool reported = ::read(report[0], &program, sizeof program) == sizeof program;
        ::close(report[0]);
        if (!reported) return ExitCodeOf(starter) - 2000;
        if (end != StarterEnd::KilledMidJob) return ExitCodeOf(starter);
        // The starter dies with Ghostscript at work on the pages that came.
        for (int tries = 0; tries < 500 && Made().empty(); ++tries) ::usleep(20 * 1000);
        EXPECT_EQ(Made().size(), 1u) << "no partial PDF while the job converts";
        ::kill(starter, SIGKILL);
        ExitCodeOf(starter);
        return ExitCodeOf(program);
    }

    std::vector<std::string> Made() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(out.path()))
            names.push_back(entry.path().filename());
        return names;
    }

    TempFolder home;
    TempFolder out;
};

std::string ThreePageJob(bool endLine) {
    std::string job = "%!PS-Adobe-3.0\n%%Title: Отчёты 2026\n%%Pages: 3\n%%EndComments\n";
    for (int page = 1; page <= 3; ++page)
        job += "%%Page: " + std::to_string(page) + " " + std::to_string(page) +
               "\n/Helvetica findfont 20 scalefont setfont 72 72 moveto (Seite " +
               std::to_string(page) + ") show\n% " + std::string(400, 'x') + "\nshowpage\n";
    return endLine ? job + "%%EOF\n" : job;
}

TEST_F(EndMarkTest, OnlyAJobItsStarterConfirmsBecomesAPdf) {
    const std::string whole = ThreePageJob(true);
    const std::string cut = ThreePageJob(false);
    struct Case {
        const char* name;
        std::string job;
        std::size_t sent;
        StarterEnd end;
        int exitCode;
    } cases[] = {
        {"confirmed", whole, whole.size(), StarterEnd::MarkWritten, 0},
        {"confirmed but without %%EOF", cut, cut.size(), StarterEnd::MarkWritten, 6},
        {"closed without the mark", whole, whole.size(), StarterEnd::ClosedWithout, 4},
        {"cut and closed without the mark", cut, cut.size() / 2, StarterEnd::ClosedWithout, 4},
        {"starter killed mid-job", whole, whole.size() / 2, StarterEnd::KilledMidJob, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.job, c.sent, c.end), c.exitCode) << c.name;
        const auto made = Made();
        if (c.exitCode == 4) {
            EXPECT_TRUE(made.empty()) << c.name << ": " << (made.empty() ? "" : made[0]);
        } else {
            ASSERT_EQ(made.size(), 1u) << c.name;
            EXPECT_EQ(PdfInfoField(PdfInfo(out.file(made[0])), "Pages"), "3") << c.name;
            std::filesystem::remove(out.file(made[0]));
        }
        // The run's private folder went with it.
        const std::string area = home.file("scrivanto-" + std::to_string(::geteuid()));
        EXPECT_TRUE(!std::filesystem::exists(area) || std::filesystem::is_empty(area)) << c.name;
    }
}

// A descriptor that is not open cannot carry the mark: the run refuses
// rather than waiting on nothing or converting unconfirmed.
TEST_F(EndMarkTest, ADescriptorThatIsNotOpenIsAUsageError) {
    const std::string command = "env HOME='" + home.path() +
                                "' '" SCRIVANTO_BINARY "' --end-mark-fd 57 --output '" +
                                out.path() + "' < /dev/null 2>/dev/null";
    const int status = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2);
    EXPECT_TRUE(Made().empty());
}

}  // namespace
