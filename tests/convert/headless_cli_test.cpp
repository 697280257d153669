// SPDX-License-Identifier: AGPL-3.0-or-later
// The program as scripts use it: `scrivanto --output PATH < job.ps`.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include "tests/support/pdf_inspect.h"
#include "tests/support/test_environment.h"

namespace {

struct CliRun {
    int exitCode;
    std::string out;
    std::string err;
};

class HeadlessCliTest : public ::testing::Test {
protected:
    // Runs the program with `args` and `input` as standard input, in a
    // home of its own so the user's settings are never touched.
    CliRun Scrivanto(const std::string& args, const std::string& input = "/dev/null",
                     const std::string& environment = "",
                     const std::string& program = SCRIVANTO_BINARY) {
        const std::string command = limits + "env HOME='" + home.path() + "' XDG_CONFIG_HOME='" +
                                    home.file("config") + "' XDG_DATA_HOME='" + home.file("data") +
                                    "' " + environment + " '" + program + "' " + args + " < '" +
                                    input + "' > '" + home.file("out.txt") + "' 2> '" +
                                    home.file("err.txt") + "'";
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadTextFile(home.file("out.txt")),
                ReadTextFile(home.file("err.txt"))};
    }
    std::string Job(const std::string& name, const std::string& text) {
        std::ofstream(work.file(name), std::ios::binary) << text;
        return work.file(name);
    }

    TempFolder home;
    TempFolder work;
    // Shell commands run before the program, to bound what it may take.
    std::string limits;
    const std::string goodJob =
        "%!PS\n%%Title: Script Output\n/Helvetica findfont 9 scalefont setfont 9 9 moveto "
        "(x) show showpage\n";
};

TEST_F(HeadlessCliTest, HelpVersionAndBadOptions) {
    CliRun help = Scrivanto("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--output PATH"), std::string::npos);

    CliRun version = Scrivanto("--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "scrivanto " SCRIVANTO_VERSION "\n");

    struct Bad {
        const char* arguments;
        const char* complaint;  // the first line on standard error
    };
    const Bad bad[] = {
        {"--bogus", "unknown option --bogus"},
        {"José.ps", "unexpected argument 'José.ps'"},
        {"--output", "--output needs the PDF's path or a folder"},
        {"--output ''", "--output needs the PDF's path or a folder"},
        {"--title", "--title needs the job's title"},
        {"--end-mark-fd", "--end-mark-fd needs a descriptor number"},
        {"--end-mark-fd -1", "--end-mark-fd needs a descriptor number, not '-1'"},
        {"--end-mark-fd seven", "--end-mark-fd needs a descriptor number, not 'seven'"},
        // The agent runs no job of its own, so no option of a run goes with it.
        {"--agent --output /tmp/x.pdf", "--agent cannot be combined with --output"},
        {"--title 'Отчёты 2026' --agent", "--agent cannot be combined with --title"},
        {"--agent --single-instance", "--agent cannot be combined with --single-instance"},
    };
    for (const Bad& c : bad) {
        CliRun run = Scrivanto(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.arguments;
        EXPECT_EQ(run.err.rfind("scrivanto: " + std::string(c.complaint) + "\n", 0), 0u)
            << c.arguments << ": " << run.err;
        EXPECT_NE(run.err.find("Usage"), std::string::npos) << c.arguments;
    }
}

TEST_F(HeadlessCliTest, ConvertsIntoAFolderUnderTheJobsTitleSilently) {
    const std::string folder = work.file("Größe 日本");
    std::filesystem::create_directory(folder);
    CliRun run = Scrivanto("--output '" + folder + "'", Job("job.ps", goodJob));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out + run.err, "");
    EXPECT_EQ(PdfInfoField(PdfInfo(folder + "/Script Output.pdf"), "Title"), "Script Output");
    // A second run never overwrites the first.
    EXPECT_EQ(Scrivanto("--output '" + folder + "'", work.file("job.ps")).exitCode, 0);
    EXPECT_FALSE(PdfInfo(folder + "/Script Output (2).pdf").empty());
}

// A path ending in "/" must be an existing folder: a file there (or a link
// to one) is refused and left byte for byte, never replaced by the PDF.
TEST_F(HeadlessCliTest, PathEndingInASeparatorMustBeAnExistingFolder) {
    const std::string folder = work.file("Отчёты 2026");
    std::filesystem::create_directory(folder);
    const std::string file = work.file("José.pdf");
    const std::string original = std::string("%PDF-1.4 José's own\0bytes\n", 26);
    WriteTextFile(file, original);
    std::filesystem::create_symlink(file, work.file("link"));
    struct Case {
        const char* name;
        std::string path;
        int exitCode;
        const char* reason;
    } cases[] = {
        {"folder", folder + "/", 0, ""},
        {"file", file + "/", 1, "Not a directory"},
        {"link to a file", work.file("link") + "/", 1, "Not a directory"},
        {"missing", work.file("missing") + "/", 1, "No such file or directory"},
    };
    const std::string job = Job("job.ps", goodJob);
    for (const Case& c : cases) {
        CliRun run = Scrivanto("--output '" + c.path + "'", job);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << ": " << run.err;
        if (c.exitCode == 0) {
            EXPECT_FALSE(PdfInfo(folder + "/Script Output.pdf").empty()) << c.name;
        } else {
            EXPECT_EQ(run.err, "scrivanto: The PDF cannot be saved in the folder\n" + c.path +
                                   "\n" + c.reason + "\n")
                << c.name;
        }
        EXPECT_EQ(ReadTextFile(file), original) << c.name;
        EXPECT_FALSE(std::filesystem::exists(work.file("missing"))) << c.name;
    }
    // Nothing else appeared beside them: no partial file, no PDF.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(work.path()), {}), 4);
}

TEST_F(HeadlessCliTest, ConvertsToANamedFileWithGarbageSettings) {
    std::filesystem::create_directories(home.file("config/Tavrol/Scrivanto"));
    std::ofstream(home.file("config/Tavrol/Scrivanto/Settings.ini"))
        << "[General Settings]\nOutputParam=banana\nPDFCompatibility=99999999999\n"
           "SaveAs=-7\n\x01\x02garbage line\n=\n[\nAfterFinished=\n";
    CliRun run = Scrivanto("--output '" + work.file("named.pdf") + "'", Job("job.ps", goodJob));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(PdfInfoField(PdfInfo(work.file("named.pdf")), "Title"), "Script Output");
}

TEST_F(HeadlessCliTest, FailuresSayWhyOnStandardError) {
    struct Case {
        const char* name;
        std::string input;
        int exitCode;
        const char* says;
    } cases[] = {
        {"empty job", Job("empty.ps", ""), 3, "empty"},
        {"not PostScript", Job("text.ps", "hello there\n"), 1, "Ghostscript reported: Error:"},
        {"no job at all", "/dev/null", 3, "no print job"},
    };
    for (const auto& c : cases) {
        CliRun run = Scrivanto("--output '" + work.file("out.pdf") + "'", c.input);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.name << ": " << run.err;
        EXPECT_EQ(ReadTextFile(work.file("out.pdf")), "") << c.name;
    }
}

// The notice is information, not a warning: the PDF exists, and the exit
// code says it may lack pages.
TEST_F(HeadlessCliTest, JobCutShortIsConvertedWithANoticeAndItsOwnExitCode) {
    const std::string cut = "%!PS-Adobe-3.0\n%%Title: Cut\n%%EndComments\n%%Page: 1 1\nshowpage\n";
    CliRun run = Scrivanto("--output '" + work.file("cut.pdf") + "'", Job("cut.ps", cut));
    EXPECT_EQ(run.exitCode, 6);
    EXPECT_EQ(run.err,
              "scrivanto: The print job ended before its end mark, so the PDF may be "
              "incomplete.\n");
    EXPECT_EQ(PdfInfoField(PdfInfo(work.file("cut.pdf")), "Pages"), "1");

    CliRun whole =
        Scrivanto("--output '" + work.file("whole.pdf") + "'", Job("whole.ps", cut + "%%EOF\n"));
    EXPECT_EQ(whole.exitCode, 0) << whole.err;
    EXPECT_EQ(whole.err, "");
}

// Without anyone to tell of missing pages (a print server), a cut job
// becomes no PDF at all.
TEST_F(HeadlessCliTest, WholeJobsOnlyMakesNoPdfOfACutJob) {
    const std::string cut = "%!PS-Adobe-3.0\n%%Title: Cut\n%%EndComments\n%%Page: 1 1\nshowpage\n";
    const std::string args = " --whole-jobs-only --output '" + work.file("Отчёты 2026.pdf") + "'";
    CliRun run = Scrivanto(args, Job("cut.ps", cut));
    EXPECT_EQ(run.exitCode, 7);
    EXPECT_EQ(run.err,
              "scrivanto: The print job ended before its end mark, so no PDF was made: pages would "
              "be missing.\n");
    // Not even a partial file stays beside the job.
    const auto left = std::distance(std::filesystem::directory_iterator(work.path()), {});
    EXPECT_EQ(left, 1);

    CliRun whole = Scrivanto(args, Job("whole.ps", cut + "%%EOF\n"));
    EXPECT_EQ(whole.exitCode, 0) << whole.err;
    EXPECT_EQ(PdfInfoField(PdfInfo(work.file("Отчёты 2026.pdf")), "Pages"), "1");
}

// Settings are read before any job. A settings file that is no file (a
// pipe waits for a writer for ever, a device never ends) or is far too
// large counts as missing: the run neither hangs nor runs out of memory.
TEST_F(HeadlessCliTest, SettingsFilesThatAreNoFilesNeitherHangNorExhaustMemory) {
    const std::string folder = home.file("config/Tavrol/Scrivanto");
    const std::string settings = folder + "/Settings.ini";
    const std::string key = home.file("data/Tavrol/Scrivanto/secret.key");
    const std::string savedPassword =
        "[General Settings]\nPermissionsAlways=1\nUserPasswordUser=1\n"
        "UserPassword=" +
        std::string(120, 'A') + "\n";
    struct Case {
        const char* name;
        std::string settings;  // empty: a pipe
        const char* link;      // Settings.ini links here when given
        bool keyIsAPipe;
        int exitCode;
    } cases[] = {
        {"Settings.ini a pipe", "", nullptr, false, 0},
        {"Settings.ini a link to an endless device", "", "/dev/zero", false, 0},
        {"Settings.ini of two MiB",
         "[General Settings]\nPropertiesAlways=1\nPDFAuthor=José\n" +
             std::string(2 * 1024 * 1024, '#'),
         nullptr, false, 0},
        // Its password cannot be unsealed without the key: the run says so.
        {"secret.key a pipe", savedPassword, nullptr, true, 1},
    };
    limits = "ulimit -v 2000000; timeout -s KILL 60 ";
    for (const Case& c : cases) {
        std::filesystem::remove_all(home.file("config"));
        std::filesystem::remove_all(home.file("data"));
        std::filesystem::create_directories(folder);
        std::filesystem::create_directories(home.file("data/Tavrol/Scrivanto"));
        if (c.link != nullptr) {
            std::filesystem::create_symlink(c.link, settings);
        } else if (c.settings.empty()) {
            ASSERT_EQ(::mkfifo(settings.c_str(), 0600), 0) << c.name;
        } else {
            WriteTextFile(settings, c.settings);
        }
        if (c.keyIsAPipe) {
            ASSERT_EQ(::mkfifo(key.c_str(), 0600), 0) << c.name;
        }
        std::filesystem::remove(work.file("out.pdf"));
        CliRun run = Scrivanto("--output '" + work.file("out.pdf") + "'", Job("job.ps", goodJob));
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << ": " << run.err;
        EXPECT_EQ(std::filesystem::exists(work.file("out.pdf")), c.exitCode == 0) << c.name;
        // Nothing of a file counted as missing reaches the PDF.
        if (c.exitCode == 0) {
            EXPECT_EQ(PdfInfoField(PdfInfo(work.file("out.pdf")), "Author"), "") << c.name;
        }
    }
}

// A run that only reads the settings (headless, or the print server's)
// leaves no folder behind for them.
TEST_F(HeadlessCliTest, AHeadlessRunCreatesNoSettingsFolder) {
    CliRun run = Scrivanto("--output '" + work.file("out.pdf") + "'", Job("job.ps", goodJob));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(std::filesystem::exists(home.file("config"))) << "the settings' base folder";
    EXPECT_FALSE(std::filesystem::exists(home.file("data"))) << "the key's folder";
}

// Forty structured pages, the fifth of which draws no page of its own:
// several instances cannot tell where its marks belong, so the split gives
// the job back to one instance, and the PDF is the one instance's.
std::string PageWithoutShowpageJob() {
    std::string job = "%!PS-Adobe-3.0\n%%Title: José\n%%Pages: 40\n%%EndComments\n%%EndProlog\n";
    for (int page = 1; page <= 40; ++page)
        job += "%%Page: " + std::to_string(page) + " " + std::to_string(page) + "\n" +
               (page == 5 ? "" : "showpage\n");
    return job + "%%Trailer\n%%EOF\n";
}

TEST_F(HeadlessCliTest, AJobThatCannotBeSplitBecomesTheSinglePdf) {
    if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "one processor never splits";
    const std::string job = Job("job.ps", PageWithoutShowpageJob());
    CliRun split = Scrivanto("--output '" + work.file("split.pdf") + "'", job);
    EXPECT_EQ(split.exitCode, 0) << split.err;
    EXPECT_EQ(PdfInfoField(PdfInfo(work.file("split.pdf")), "Pages"), "39");

    CliRun single = Scrivanto("--single-instance --output '" + work.file("one.pdf") + "'", job);
    EXPECT_EQ(single.exitCode, 0) << single.err;
    EXPECT_EQ(PdfInfoField(PdfInfo(work.file("one.pdf")), "Pages"), "39");
}

// A headless run going on in the background, as a print system starts it.
class BackgroundRun {
public:
    // Standard error goes to `errors`.
    BackgroundRun(const std::string& home, const std::string& temporary, const std::string& job,
                  const std::string& output, const std::string& errors) {
        m_pid = ::fork();
        if (m_pid != 0) return;
        const int input = ::open(job.c_str(), O_RDONLY);
        const int sink = ::open("/dev/null", O_WRONLY);
        const int errorFile = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (input < 0 || sink < 0 || errorFile < 0 || ::dup2(input, 0) < 0 || ::dup2(sink, 1) < 0 ||
            ::dup2(errorFile, 2) < 0)
            ::_exit(127);
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
        ::setenv("TMPDIR", temporary.c_str(), 1);
        ::execl(SCRIVANTO_BINARY, SCRIVANTO_BINARY, "--output", output.c_str(), nullptr);
        ::_exit(127);
    }
    BackgroundRun(const BackgroundRun&) = delete;
    BackgroundRun& operator=(const BackgroundRun&) = delete;
    ~BackgroundRun() {
        if (m_pid > 0) Stop(SIGKILL);
    }
    // The exit code after `signal`, or minus the signal that ended it.
    int Stop(int signal) {
        ::kill(m_pid, signal);
        int status = 0;
        ::waitpid(std::exchange(m_pid, -1), &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }

private:
    pid_t m_pid = -1;
};

class CancelledRunTest : public HeadlessCliTest {
protected:
    std::vector<std::string> Entries(const std::string& folder) {
        std::vector<std::string> names;
        std::error_code missing;
        for (const auto& entry : std::filesystem::directory_iterator(folder, missing))
            names.push_back(entry.path().filename());
        return names;
    }
    std::string Area() { return temporary.file("scrivanto-" + std::to_string(::geteuid())); }
    // Waits until `runs` conversions have their partial PDF and their
    // private folder, with Ghostscript at work.
    bool WaitForRuns(std::size_t runs) {
        return WaitUntil([&] {
            std::size_t ready = 0;
            for (const std::string& folder : Entries(Area())) {
                // The note of the partial PDF, the document information,
                // and Ghostscript's own files once it has opened its device
                // and runs the job.
                const auto files = Entries(Area() + "/" + folder);
                ready += files.size() > 2 &&
                         std::any_of(files.begin(), files.end(), [](const std::string& file) {
                             return file.starts_with("pdfmarks-");
                         });
            }
            return ready == runs && Entries(outFolder()).size() == runs;
        });
    }
    // Waits until one run's instances have written their parts, one of them
    // to its end while another still works.
    bool WaitForAFinishedPart() {
        return WaitUntil([&] {
            for (const std::string& folder : Entries(Area()))
                for (const std::string& file : Entries(Area() + "/" + folder))
                    if (file.starts_with("part-") &&
                        ReadTextFile(Area() + "/" + folder + "/" + file).ends_with("%%EOF\n"))
                        return true;
            return false;
        });
    }
    static bool WaitUntil(const std::function<bool()>& ready) {
        for (int tries = 0; tries < 500; ++tries) {
            if (ready()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    std::string outFolder() { return work.file("out"); }
    std::string errors() { return work.file("errors.txt"); }
    BackgroundRun* Start(const std::string& job) {
        std::filesystem::create_directories(outFolder());
        runs.push_back(std::make_unique<BackgroundRun>(home.path(), temporary.path(), job,
                                                       outFolder(), errors()));
        return runs.back().get();
    }

    TempFolder temporary;
    std::vector<std::unique_ptr<BackgroundRun>> runs;
    const std::string endless = "%!PS\n%%Title: Endless\n{ } loop\n";
};

TEST_F(CancelledRunTest, CancellingSignalsRemoveEverythingTheRunMade) {
    const std::string job = Job("loop.ps", endless);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        BackgroundRun* run = Start(job);
        ASSERT_TRUE(WaitForRuns(1)) << signal;
        EXPECT_EQ(run->Stop(signal), 4) << signal;
        EXPECT_TRUE(Entries(outFolder()).empty()) << signal;
        EXPECT_TRUE(Entries(Area()).empty()) << signal;
    }
}

// Ghostscript's library may crash on a hostile job; the run then ends as a
// failed conversion that says so and leaves nothing behind.
TEST_F(CancelledRunTest, CrashRemovesEverythingTheRunMadeAndSaysWhy) {
    const std::string job = Job("loop.ps", endless);
    struct Case {
        int signal;
        const char* kind;
    } cases[] = {
        {SIGSEGV, "invalid memory access"},
        {SIGBUS, "bus error"},
        {SIGABRT, "aborted"},
    };
    for (const Case& c : cases) {
        BackgroundRun* run = Start(job);
        ASSERT_TRUE(WaitForRuns(1)) << c.kind;
        EXPECT_EQ(run->Stop(c.signal), 1) << c.kind;
        EXPECT_TRUE(Entries(outFolder()).empty()) << c.kind;
        EXPECT_TRUE(Entries(Area()).empty()) << c.kind;
        EXPECT_EQ(ReadTextFile(errors()),
                  std::string("scrivanto: The PDF could not be created.\nGhostscript crashed "
                              "while converting the job (") +
                      c.kind + ").\n");
    }
}

// With several instances at work, one of them done and one in an endless
// page, a crash still names Ghostscript and takes every part with the run.
TEST_F(CancelledRunTest, CrashWhileSplitRemovesEveryPartAndSaysWhy) {
    if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "one processor never splits";
    std::string text =
        "%!PS-Adobe-3.0\n%%Title: Endless\n%%Pages: 40\n%%EndComments\n%%EndProlog\n";
    for (int page = 1; page <= 40; ++page)
        text += "%%Page: " + std::to_string(page) + " " + std::to_string(page) + "\n" +
                (page == 6 ? "{ } loop\n" : "") + "showpage\n";
    BackgroundRun* run = Start(Job("split.ps", text + "%%Trailer\n%%EOF\n"));
    ASSERT_TRUE(WaitForAFinishedPart());
    EXPECT_EQ(run->Stop(SIGSEGV), 1);
    EXPECT_TRUE(Entries(outFolder()).empty());
    EXPECT_TRUE(Entries(Area()).empty());
    EXPECT_EQ(ReadTextFile(errors()),
              "scrivanto: The PDF could not be created.\nGhostscript crashed while converting the "
              "job (invalid memory access).\n");
}

// A killed run cannot clean up; the next run does, without touching the
// folder or the partial PDF of a run that is still going. The killed run's
// partial PDF in the user's folder went too (it stayed for good), and the
// next run says which PDF was never finished: the printing program was told
// the job had printed.
TEST_F(CancelledRunTest, NextRunRemovesWhatAKilledRunLeft) {
    const std::string job = Job("loop.ps", endless);
    BackgroundRun* killed = Start(job);
    ASSERT_TRUE(WaitForRuns(1));
    const std::vector<std::string> killedPartial = Entries(outFolder());
    BackgroundRun* alive = Start(job);
    ASSERT_TRUE(WaitForRuns(2));
    killed->Stop(SIGKILL);
    EXPECT_EQ(Entries(Area()).size(), 2u);
    ASSERT_EQ(Entries(outFolder()).size(), 2u);

    CliRun next = Scrivanto("--output '" + work.file("Отчёты 2026.pdf") + "'",
                            Job("job.ps", goodJob), "TMPDIR='" + temporary.path() + "'");
    EXPECT_EQ(next.exitCode, 0) << next.err;
    EXPECT_EQ(Entries(Area()).size(), 1u);
    const std::vector<std::string> left = Entries(outFolder());
    ASSERT_EQ(left.size(), 1u) << "the killed run's partial PDF is still there";
    EXPECT_NE(left[0], killedPartial.at(0));
    EXPECT_TRUE(left[0].starts_with(".scrivanto-") && left[0].ends_with(".part")) << left[0];
    EXPECT_EQ(next.err, "scrivanto: The PDF\n" + outFolder() +
                            "/Endless.pdf\nwas never finished: an earlier run was ended while it "
                            "converted the job, although the printing program was told it had "
                            "printed. Its partial file has been removed; please print the "
                            "document again.\n");
    EXPECT_EQ(alive->Stop(SIGTERM), 4);
    EXPECT_TRUE(Entries(Area()).empty());
    EXPECT_TRUE(Entries(outFolder()).empty());
}

// What lies at a path, as far as a planted name must stay as it was.
struct PlantedState {
    ino_t inode;
    uid_t owner;
    mode_t mode;
    std::string content;  // a file's bytes, a link's target, a folder's entries
    bool operator==(const PlantedState&) const = default;
};

PlantedState StateOf(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return {0, 0, 0, "missing"};
    std::string content;
    if (S_ISLNK(info.st_mode)) {
        content = std::filesystem::read_symlink(path);
    } else if (S_ISDIR(info.st_mode)) {
        for (const auto& entry : std::filesystem::directory_iterator(path))
            content += entry.path().filename().string() + "\n";
    } else {
        content = ReadTextFile(path);
    }
    return {info.st_ino, info.st_uid, info.st_mode, content};
}

// Another user who takes the private area's name first (with a folder of
// theirs, a link or a file), or plants names that look like a dead run's,
// neither stops this user's conversions nor loses anything.
TEST_F(CancelledRunTest, NamesPlantedByAnotherUserNeitherStopRunsNorAreTouched) {
    if (::geteuid() != 0) GTEST_SKIP() << "planting another user's folder needs root";
    constexpr uid_t kStranger = 1005;
    const std::string tag = "scrivanto-" + std::to_string(::geteuid());
    // What the stranger's links point at: a folder with a file in it.
    const std::string victim = work.file("Отчёты 2026");
    std::filesystem::create_directory(victim);
    WriteTextFile(victim + "/José.txt", "keep me");
    // Look-alikes of a dead run's folder beside the area: one of the
    // stranger's, and a link into the victim folder.
    const std::string strangersRun = temporary.file(tag + "-run-999999-planted");
    const std::string linkedRun = temporary.file(tag + "-run-999998-planted");
    ::mkdir(strangersRun.c_str(), 0700);
    WriteTextFile(strangersRun + "/theirs", "theirs");
    ASSERT_EQ(::chown(strangersRun.c_str(), kStranger, kStranger), 0);
    std::filesystem::create_directory_symlink(victim, linkedRun);
    // A dead run of this user's own, left in the same place, is removed.
    const std::string ownLeftover = temporary.file(tag + "-run-999997-leftover");
    ::mkdir(ownLeftover.c_str(), 0700);

    struct Plant {
        const char* name;
        std::function<void(const std::string&)> make;
    } plants[] = {
        {"the stranger's folder",
         [&](const std::string& at) {
             ::mkdir(at.c_str(), 0700);
             WriteTextFile(at + "/theirs", "theirs");
             ASSERT_EQ(::chown(at.c_str(), kStranger, kStranger), 0);
         }},
        {"a link to a folder",
         [&](const std::string& at) { std::filesystem::create_directory_symlink(victim, at); }},
        {"a file", [&](const std::string& at) { WriteTextFile(at, "a file, not a folder"); }},
    };
    for (const Plant& plant : plants) {
        plant.make(Area());
        const PlantedState before = StateOf(Area());
        const PlantedState strangersBefore = StateOf(strangersRun);
        const PlantedState victimBefore = StateOf(victim);

        CliRun run = Scrivanto("--output '" + work.file("out.pdf") + "'", Job("job.ps", goodJob),
                               "TMPDIR='" + temporary.path() + "'");
        EXPECT_EQ(run.exitCode, 0) << plant.name << ": " << run.err;
        EXPECT_EQ(PdfInfoField(PdfInfo(work.file("out.pdf")), "Title"), "Script Output")
            << plant.name;
        EXPECT_TRUE(StateOf(Area()) == before) << plant.name;
        EXPECT_TRUE(StateOf(strangersRun) == strangersBefore) << plant.name;
        EXPECT_TRUE(StateOf(victim) == victimBefore) << plant.name;
        EXPECT_EQ(std::filesystem::read_symlink(linkedRun), victim) << plant.name;
        EXPECT_FALSE(std::filesystem::exists(ownLeftover)) << plant.name;
        // Nothing of the run itself stays beside the planted names.
        EXPECT_EQ(Entries(temporary.path()).size(), 3u) << plant.name;
        std::filesystem::remove_all(Area());
        std::filesystem::remove(work.file("out.pdf"));
    }
}

TEST_F(HeadlessCliTest, TitleGivenOnTheCommandLineNamesTheFile) {
    const std::string job = Job("job.ps", "%!PS\n%%Title: (x.txt)\nshowpage\n");
    CliRun run = Scrivanto("--title 'Bericht über Größe' --output '" + work.path() + "'", job);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(PdfInfoField(PdfInfo(work.file("Bericht über Größe.pdf")), "Title"),
              "Bericht über Größe");
}

// A saved password that cannot be unsealed (its key lost) is never replaced
// by its sealed text or by nothing.
TEST_F(HeadlessCliTest, UnreadableSavedPasswordFailsTheRun) {
    std::filesystem::create_directories(home.file("config/Tavrol/Scrivanto"));
    std::ofstream(home.file("config/Tavrol/Scrivanto/Settings.ini"))
        << "[General Settings]\nPermissionsAlways=1\nUserPasswordUser=1\nUserPassword="
        << std::string(120, 'A') << "\n";
    CliRun run = Scrivanto("--output '" + work.file("out.pdf") + "'", Job("job.ps", goodJob));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("The saved passwords cannot be read and must be entered again."),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(std::filesystem::exists(work.file("out.pdf")));
}

// The saved settings decide the written file for scripts too: AES-256 by
// default, PDF/A-2b on request, and never both; a password some reader
// would not open the file with is refused with its reason.
TEST_F(HeadlessCliTest, SavedEncryptionAndArchiveLevelShapeTheFile) {
    struct Case {
        const char* name;
        std::string settings;
        int exitCode;
        // What qpdf --show-encryption says first, or the start of the refusal.
        const char* expected;
        const char* password = "";  // what opens the file
    } cases[] = {
        {"AES-256", "PermissionsAlways=1\nUserPasswordUser=1\nUserPassword=José\n", 0, "R = 6",
         "José"},
        {"RC4", "PermissionsAlways=1\nUserPasswordUser=1\nUserPassword=Jose\nEncryptionMethod=1\n",
         0, "R = 3", "Jose"},
        {"PDF/A-2b", "PDFCompatibility=6\n", 0, "File is not encrypted"},
        {"PDF/A-2b with a password",
         "PDFCompatibility=6\nPermissionsAlways=1\nUserPasswordOwner=1\nOwnerPassword=José\n", 1,
         "A PDF/A file cannot be encrypted."},
        {"RC4 with a letter outside ASCII",
         "PermissionsAlways=1\nUserPasswordUser=1\nUserPassword=José\nEncryptionMethod=1\n", 1,
         "Your Open Document Password contains a character outside ASCII."},
        {"AES-256 with a password of 33 bytes",
         "PermissionsAlways=1\nUserPasswordOwner=1\nOwnerPassword=" + std::string(33, 'o') + "\n",
         1, "Your Owner Password is too long."},
    };
    std::filesystem::create_directories(home.file("config/Tavrol/Scrivanto"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(work.file("out.pdf"));
        std::ofstream(home.file("config/Tavrol/Scrivanto/Settings.ini")) << "[General Settings]\n"
                                                                         << c.settings;
        CliRun run = Scrivanto("--output '" + work.file("out.pdf") + "'", Job("job.ps", goodJob));
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        if (c.exitCode != 0) {
            EXPECT_EQ(run.err.rfind(std::string("scrivanto: ") + c.expected, 0), 0u) << run.err;
            EXPECT_FALSE(std::filesystem::exists(work.file("out.pdf")));
            continue;
        }
        EXPECT_EQ(ShowEncryption(work.file("out.pdf"), c.password).rfind(c.expected, 0), 0u);
    }
}

// Without any display the dialog cannot run: the job is not silently lost,
// the user is told how to convert without one.
TEST_F(HeadlessCliTest, WithoutADisplayTheDialogExplainsAndEndsAsAUsageError) {
    const std::string job = Job("job.ps", goodJob);
    CliRun run = Scrivanto("", job, "DISPLAY= WAYLAND_DISPLAY= QT_QPA_PLATFORM=");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("needs a desktop session"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("--output"), std::string::npos) << run.err;
}

TEST_F(HeadlessCliTest, WithoutOutputTheDialogProgramTakesOver) {
    // A platform that does not exist makes the toolkit refuse to start: that
    // it says so proves the dialog program ran, without a screen.
    CliRun dialog = Scrivanto("", "/dev/null", "QT_QPA_PLATFORM=no-such-platform");
    EXPECT_NE(dialog.exitCode, 0);
    EXPECT_NE(dialog.err.find("no-such-platform"), std::string::npos) << dialog.err;

    // Alone in a folder, the program cannot hand over and says so.
    std::filesystem::copy_file(SCRIVANTO_BINARY, work.file("scrivanto"));
    std::filesystem::permissions(work.file("scrivanto"), std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
    CliRun alone = Scrivanto("", "/dev/null", "", work.file("scrivanto"));
    EXPECT_EQ(alone.exitCode, 2);
    EXPECT_NE(alone.err.find("the options dialog cannot be started"), std::string::npos)
        << alone.err;
    CliRun agent = Scrivanto("--agent", "/dev/null", "", work.file("scrivanto"));
    EXPECT_EQ(agent.exitCode, 2);
    EXPECT_NE(agent.err.find("the printer agent cannot be started"), std::string::npos)
        << agent.err;
}

}  // namespace
