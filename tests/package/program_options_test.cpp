// SPDX-License-Identifier: AGPL-3.0-or-later
// Every installed program answers --help and --version on standard output
// with status 0, and names what is wrong with a command line on standard
// error with status 2.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/test_environment.h"

namespace {

struct Program {
    const char* path;
    const char* name;  // as its messages and its version name it
};

const std::vector<Program> kPrograms = {
    {SCRIVANTO_BINARY, "scrivanto"},
    {SCRIVANTO_DIALOGS, "scrivanto"},  // takes the command line scrivanto hands on
    {SCRIVANTO_NOTIFY, "scrivanto-notify"},
    {SCRIVANTO_AGENT, "scrivanto-agent"},
    {SCRIVANTO_BACKEND, "scrivanto (CUPS backend)"},
    {KESTRUM_BINARY, "kestrum"},
    {SCRIVANTO_PRINTER_APP, "scrivanto-printer-app"},
    {SCRIVANTO_DELIVER, "scrivanto-deliver"},
};

struct Ran {
    int exitCode;
    std::string out;
    std::string err;
};

class ProgramOptionsTest : public ::testing::Test {
protected:
    // Runs in a home of its own, without a desktop or a scheduler, so that
    // nothing but the command line can answer.
    Ran Start(const std::string& program, const std::string& arguments) {
        const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY HOME='" + home.path() +
                                    "' CUPS_SERVER=/nonexistent '" + program + "' " + arguments +
                                    " < /dev/null > '" + home.file("out") + "' 2> '" +
                                    home.file("err") + "'";
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadTextFile(home.file("out")),
                ReadTextFile(home.file("err"))};
    }

    TempFolder home;
};

TEST_F(ProgramOptionsTest, EveryProgramAnswersHelpVersionAndAnUnknownOption) {
    for (const Program& program : kPrograms) {
        SCOPED_TRACE(program.path);
        const Ran help = Start(program.path, "--help");
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_EQ(help.out.rfind("Usage: ", 0), 0u) << help.out;
        EXPECT_EQ(help.err, "");

        const Ran version = Start(program.path, "--version");
        EXPECT_EQ(version.exitCode, 0);
        EXPECT_EQ(version.out, std::string(program.name) + " " SCRIVANTO_VERSION "\n");
        EXPECT_EQ(version.err, "");

        const Ran unknown = Start(program.path, "--frob");
        EXPECT_EQ(unknown.exitCode, 2);
        EXPECT_EQ(unknown.out, "");
        EXPECT_EQ(unknown.err.rfind(std::string(program.name) + ": unknown option --frob\n", 0), 0u)
            << unknown.err;
    }
}

// A command line that is wrong in a way of its own says which way.
TEST_F(ProgramOptionsTest, AWrongCommandLineSaysWhatIsWrong) {
    struct Case {
        const char* program;
        const char* arguments;
        const char* complaint;
    };
    const Case cases[] = {
        {SCRIVANTO_AGENT, "--program",
         "scrivanto-agent: --program needs the program's absolute path"},
        {SCRIVANTO_AGENT, "--program scrivanto",
         "scrivanto-agent: --program needs the program's absolute path"},
        {SCRIVANTO_NOTIFY, "'PDF saved' José", "scrivanto-notify: needs SUMMARY, BODY and FOLDER"},
        {KESTRUM_BINARY, "", "kestrum: a command is missing: install, status or remove"},
        {KESTRUM_BINARY, "frob", "kestrum: unknown command frob"},
        {KESTRUM_BINARY, "status --server", "kestrum: --server goes with install only"},
        {KESTRUM_BINARY, "install --ppd", "kestrum: --ppd needs the PPD file"},
        {KESTRUM_BINARY, "install --frob", "kestrum: unknown option --frob"},
        {SCRIVANTO_PRINTER_APP, "--port 0",
         "scrivanto-printer-app: --port needs a number from 1 to 65535"},
        {SCRIVANTO_PRINTER_APP, "--socket", "scrivanto-printer-app: --socket needs a value"},
        {SCRIVANTO_PRINTER_APP, "--state var",
         "scrivanto-printer-app: --state needs an absolute path"},
        {SCRIVANTO_DELIVER, "José Отчёты", "scrivanto-deliver: it takes three arguments"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + c.arguments);
        const Ran run = Start(c.program, c.arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind(std::string(c.complaint) + "\n", 0), 0u) << run.err;
        EXPECT_NE(run.err.find("\nUsage: "), std::string::npos) << run.err;
    }
}

}  // namespace
