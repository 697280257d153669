// SPDX-License-Identifier: AGPL-3.0-or-later
// The Ghostscript DLL beside this program, under Wine, gives an instance to
// each of several threads (it is built with Windows' own thread module), so a
// job the splitter deals to two instances is converted by both at once.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "convert/job/job_intake.h"
#include "convert/pdf/pdf_page_count.h"
#include "convert/split/conversion_workers.h"
#include "convert/split/state_chain.h"
#include "platform/file_system.h"
#include "platform/known_folders.h"
#include "platform/wide_text.h"
#include "tests/convert/plain_pdf_workers.h"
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

TEST(SplitConversionUnderWine, TwoInstancesConvertTheirPagesAtOnce) {
    GhostscriptLoad load = LoadGhostscriptLibrary(ProgramFolder());
    ASSERT_TRUE(load.library) << load.error;
    {
        NoStreams first, second;
        const auto one = load.library->NewInstance(first);
        ASSERT_TRUE(one);
        EXPECT_TRUE(load.library->NewInstance(second))
            << "the DLL gives one instance at a time: Windows cannot split jobs";
    }
    const std::string folder = ProgramFolder() + "\\Отчёты 2026 in Teilen";
    CreateDirectoryW(WideFromUtf8(folder).c_str(), nullptr);

    StringSource source(StructuredJob(40), 4096);
    JobIntake job(source);
    job.Prefetch();
    StateChain chain;
    ConversionWorkers::Setup setup = PlainPdfWorkers(*load.library, folder, TemporaryFolder());
    setup.heard = [&chain](int worker, std::string_view text) { chain.Heard(worker, text); };
    ConversionWorkers workers(std::move(setup));
    const SplitResult split =
        SplitJob(job, {.workers = 2, .minimumPages = 8, .chunkPages = 4}, workers, chain);
    ASSERT_TRUE(workers.Finish()) << (workers.Failed() ? workers.Failed()->ErrorLine() : "");
    ASSERT_EQ(split.workers, 2);
    ASSERT_EQ(workers.Outputs().size(), 2u);
    ASSERT_EQ(split.dealt.size(), 40u);
    // Part 0 holds a page for every page, empty where part 1 holds it; part 1
    // converted the page before its first as its lead-in.
    const auto second =
        std::ranges::count_if(split.dealt, [](const PartPage& page) { return page.part == 1; });
    EXPECT_GT(second, 0);
    EXPECT_LT(second, 40);
    EXPECT_EQ(CountPdfPages(workers.Outputs()[0]).pages, 40);
    EXPECT_EQ(split.leadIns, (std::vector<int>{0, 1}));
    EXPECT_EQ(CountPdfPages(workers.Outputs()[1]).pages, second + 1);
}

}  // namespace
