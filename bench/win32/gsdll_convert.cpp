// SPDX-License-Identifier: AGPL-3.0-or-later
// Converts a PostScript file to PDF through the platform loader and the
// Ghostscript DLL beside this program, feeding the job through the
// standard-input callback as Scrivanto does, and prints the seconds spent
// from loading the DLL to the end of the run. Without arguments it only
// starts and ends, which times the Windows layer's own start-up.
//   gsdll_convert [JOB.ps OUT.pdf]
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/file_system.h"
#include "platform/ghostscript_library.h"
#include "platform/known_folders.h"
#include "platform/stdio_file.h"

namespace {

class FileStreams final : public GhostscriptStreams {
public:
    explicit FileStreams(std::FILE* job) : m_job(job) {}
    int ReadInput(char* buffer, int length) override {
        const std::size_t count = std::fread(buffer, 1, static_cast<std::size_t>(length), m_job);
        return std::ferror(m_job) ? -1 : static_cast<int>(count);
    }
    void Output(std::string_view) override {}
    void ErrorOutput(std::string_view text) override {
        std::fwrite(text.data(), 1, text.size(), stderr);
    }

private:
    std::FILE* m_job;
};

std::string ProgramFolder() {
    const std::string program = RunningProgramPath();
    return program.substr(0, program.find_last_of("\\/"));
}

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) /
           static_cast<double>(frequency.QuadPart);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 1) return 0;
    if (argc != 3) {
        std::fprintf(stderr, "usage: gsdll_convert [JOB.ps OUT.pdf]\n");
        return 2;
    }
    UniqueStdioFile job(std::fopen(argv[1], "rb"));
    if (!job) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 2;
    }
    LARGE_INTEGER start;
    QueryPerformanceCounter(&start);
    GhostscriptLoad load = LoadGhostscriptLibrary(ProgramFolder());
    if (!load.library) {
        std::fprintf(stderr, "%s\n", load.error.c_str());
        return 1;
    }
    FileStreams streams(job.Get());
    std::unique_ptr<GhostscriptInstance> instance = load.library->NewInstance(streams);
    if (!instance) return 1;
    const GhostscriptRunCodes codes =
        instance->Run({"gsdll_convert", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pdfwrite",
                       std::string("-sOutputFile=") + argv[2], "-_"},
                      TemporaryFolder());
    instance.reset();
    LARGE_INTEGER end;
    QueryPerformanceCounter(&end);
    // -101 is Ghostscript's normal end of a job read from standard input.
    const bool succeeded = (codes.init == 0 || codes.init == -101) && codes.exit == 0;
    std::printf("%.3f\n", Seconds(start, end));
    return succeeded ? 0 : 1;
}
