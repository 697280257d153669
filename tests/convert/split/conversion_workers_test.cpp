// SPDX-License-Identifier: AGPL-3.0-or-later
// The instances of a split conversion as the splitter feeds them, through
// the real Ghostscript library: how many pages each is dealt.
#include "convert/split/conversion_workers.h"
#include "convert/split/state_chain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "convert/job/job_intake.h"
#include "convert/pdf/pdf_page_count.h"
#include "convert/split/part_order.h"
#include "tests/convert/plain_pdf_workers.h"
#include "tests/convert/string_source.h"
#include "tests/support/test_environment.h"

namespace {

// Pages of a few hundred bytes each, so that an input of a few kilobytes
// holds only a few of them.
std::string PaddedJob(int pages) {
    std::string job = "%!PS-Adobe-3.0\n%%Title: Отчёты 2026\n%%Pages: " + std::to_string(pages) +
                      "\n%%EndComments\n%%BeginProlog\n/Number { /Helvetica findfont 24 "
                      "scalefont setfont 72 700 moveto show } def\n%%EndProlog\n";
    for (int page = 1; page <= pages; ++page)
        job += "%%Page: " + std::to_string(page) + " " + std::to_string(page) + "\n%" +
               std::string(400, 'x') + "\n(Seite " + std::to_string(page) + ") Number showpage\n";
    return job + "%%Trailer\n%%EOF\n";
}

// However long the job, an instance beside the first stops being dealt
// pages once it has read its share (give or take what its input holds and
// one chunk); the first converts the rest, and every page is still where
// its parts say.
TEST(ConversionWorkers, AnInstanceBesideTheFirstIsDealtNoMoreThanItsShare) {
    constexpr int kPages = 200;
    constexpr int kShare = 8;
    constexpr int kChunk = 4;
    constexpr std::size_t kInput = 2048;  // four pages
    const GhostscriptLoad load = LoadGhostscriptLibrary({});
    ASSERT_TRUE(load.library) << load.error;
    TempFolder folder;
    StringSource source(PaddedJob(kPages), 4096);
    JobIntake job(source);
    job.Prefetch();
    ConversionWorkers::Setup setup = PlainPdfWorkers(*load.library, folder.path(), folder.path());
    setup.inputCapacity = kInput;
    setup.mostPagesBesideTheFirst = kShare;
    ConversionWorkers workers(setup);
    StateChain witness;

    const SplitResult split =
        SplitJob(job, {.workers = 2, .minimumPages = 8, .chunkPages = kChunk}, workers, witness);

    ASSERT_TRUE(workers.Finish()) << (workers.Failed() ? workers.Failed()->ErrorLine() : "");
    ASSERT_EQ(split.workers, 2);
    ASSERT_EQ(split.dealt.size(), static_cast<std::size_t>(kPages));
    const auto beside =
        std::ranges::count_if(split.dealt, [](const PartPage& page) { return page.part == 1; });
    EXPECT_GT(beside, 0);
    EXPECT_LE(beside, kShare + static_cast<int>(kInput / 400) + kChunk);
    const std::vector<int> pages = {CountPdfPages(workers.Outputs()[0]).pages.value_or(-1),
                                    CountPdfPages(workers.Outputs()[1]).pages.value_or(-1)};
    // The second took the job up after a lead-in page, which is not the job's.
    EXPECT_EQ(pages, (std::vector<int>{kPages, static_cast<int>(beside) + 1}));
    EXPECT_TRUE(MergeOrder(split, pages));
}

}  // namespace
