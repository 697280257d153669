// SPDX-License-Identifier: AGPL-3.0-or-later
// The Ghostscript DLL beside this program, under Wine, gives one instance at
// a time (it is built without Ghostscript's thread-safe option), so a job the
// splitter would deal to two instances converts whole in the one it gets.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "convert/conversion_workers.h"
#include "convert/job_intake.h"
#include "convert/pdf_page_count.h"
#include "platform/file_system.h"
#include "platform/known_folders.h"
#include "platform/wide_text.h"
#include "tests/convert/string_source.h"

namespace {

std::string ProgramFolder() {
    const std::string program = RunningProgramPath();
    return program.substr(0, program.find_last_of("\\/"));
}

std::string StructuredJob(int pages) {
    std::string job = "%!PS-Adobe-3.0\n%%Title: Отчёты 2026\n%%Pages: " + std::to_string(pages) +
                      "\n%%EndComments\n%%BeginProlog\n/Number { /Helvetica findfont 24 "
                      "scalefont setfont 72 700 moveto show } def\n%%EndProlog\n";
    for (int page = 1; page <= pages; ++page)
        job += "%%Page: " + std::to_string(page) + " " + std::to_string(page) + "\n(Seite " +
               std::to_string(page) + ") Number showpage\n";
    return job + "%%Trailer\n%%EOF\n";
}

// A stand-in for Ghostscript's streams while a second instance is asked for.
class NoStreams final : public GhostscriptStreams {
public:
    int ReadInput(char*, int) override { return 0; }
    void Output(std::string_view) override {}
    void ErrorOutput(std::string_view) override {}
};

TEST(SplitConversionUnderWine, WithOneInstanceAtATimeTheJobConvertsWholeInIt) {
    GhostscriptLoad load = LoadGhostscriptLibrary(ProgramFolder());
    ASSERT_TRUE(load.library) << load.error;
    {
        NoStreams first, second;
        const auto one = load.library->NewInstance(first);
        ASSERT_TRUE(one);
        EXPECT_FALSE(load.library->NewInstance(second))
            << "the DLL now gives a second instance: Windows can split jobs";
    }
    const std::string folder = ProgramFolder() + "\\split-conversion-output";
    CreateDirectoryW(WideFromUtf8(folder).c_str(), nullptr);

    StringSource source(StructuredJob(40), 4096);
    JobIntake job(source);
    job.Prefetch();
    int parts = 0;
    ConversionWorkers workers({
        .library = *load.library,
        .arguments =
            [](const std::string& output) {
                return std::vector<std::string>{"scrivanto-test",
                                                "-dNOPAUSE",
                                                "-dBATCH",
                                                "-dSAFER",
                                                "-sDEVICE=pdfwrite",
                                                "-sOutputFile=" + ShortPathOf(output),
                                                "-_"};
            },
        .wholeOutput = folder + "\\whole.pdf",
        .newPart =
            [&] { return std::optional(folder + "\\part-" + std::to_string(parts++) + ".pdf"); },
        .temporaryFolder = TemporaryFolder(),
    });
    const SplitResult split =
        SplitJob(job, {.workers = 2, .minimumPages = 8, .chunkPages = 4}, workers);
    ASSERT_TRUE(workers.Finish()) << (workers.Failed() ? workers.Failed()->ErrorLine() : "");
    EXPECT_EQ(split.workers, 1);
    EXPECT_EQ(workers.Outputs(), std::vector<std::string>{folder + "\\whole.pdf"});
    EXPECT_EQ(CountPdfPages(folder + "\\whole.pdf").pages, 40);
}

}  // namespace
