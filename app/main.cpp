// SPDX-License-Identifier: AGPL-3.0-or-later
#include <cstdio>
#include <cstring>
#include <string>

#include "app/scrivanto_app.h"
#include "convert/headless_run.h"
#include "platform/program_handoff.h"

namespace {

// Starts the program in one of two ways: with an output path it converts within this process, and
// without one it hands over to the separate dialogs program. Arguments are checked first, and the
// first one that is not understood ends the run with status 2.
constexpr const char* kUsage =
    "Usage: scrivanto [--output PATH]\n"
    "Turns the PostScript print job on standard input into a PDF.\n"
    "\n"
    "  --output PATH  convert without any dialog; PATH is the PDF's path, or an\n"
    "                 existing folder in which the job's title names the file\n"
    "  --help         show this help and exit\n"
    "  --version      show the version and exit\n"
    "\n"
    "Without --output the options dialog opens: with a job on standard input\n"
    "to create the PDF, otherwise to edit the settings.\n";

// Passes the code through so that main can print and return in one step: 0 with standard output
// for help, 2 with standard error for a wrong option.
int Usage(std::FILE* to, int code) {
    std::fputs(kUsage, to);
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    std::string outputPath;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) return Usage(stdout, 0);
        if (std::strcmp(argv[i], "--version") == 0) {
            std::puts("scrivanto " SCRIVANTO_VERSION);
            return 0;
        }
        // A missing or empty value fails this test and falls through to the complaint below. When
        // the option is repeated, the last path wins.
        if (std::strcmp(argv[i], "--output") == 0 && i + 1 < argc && argv[i + 1][0] != '\0') {
            outputPath = argv[++i];
            continue;
        }
        std::fprintf(stderr, "scrivanto: unknown or incomplete option '%s'\n", argv[i]);
        return Usage(stderr, 2);
    }

    if (!outputPath.empty()) {
        // Scripts read the settings but never change them.
        return TheApp().InitInstance(
            [&](CScrivantoApp&) { return RunHeadlessConversion(outputPath); });
    }
    // The dialogs live in a program of their own, so a headless run never
    // loads the toolkit.
    CScrivantoApp& app = TheApp();
    // InitInstance does not run on this path, so the folder has to be worked out here before the
    // program's path is built from it.
    app.InitProgramFolder();
    ContinueInProgram(app.m_programFolder + "scrivanto-dialogs", argv);
    std::fprintf(stderr, "scrivanto: the options dialog cannot be started.\n");
    return 1;
}
