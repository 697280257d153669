// SPDX-License-Identifier: AGPL-3.0-or-later
// A split job converted by two instances of the Ghostscript DLL beside this
// program, each on its own thread, under Wine; the parts are then joined.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "convert/conversion_workers.h"
#include "convert/job_intake.h"
#include "convert/part_order.h"
#include "convert/pdf_merge.h"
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

TEST(SplitConversionUnderWine, TwoInstancesOfTheDllConvertTheirPartsAtOnce) {
    GhostscriptLoad load = LoadGhostscriptLibrary(ProgramFolder());
    ASSERT_TRUE(load.library) << load.error;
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
    ASSERT_EQ(split.workers, 2) << "the DLL gave one instance only";

    std::vector<int> partPages;
    for (const std::string& part : workers.Outputs()) {
        const PageCount count = CountPdfPages(part);
        ASSERT_TRUE(count.pages) << count.reason;
        partPages.push_back(*count.pages);
    }
    EXPECT_EQ(partPages, (std::vector<int>{20, 20}));
    const auto order = MergeOrder(split, partPages);
    ASSERT_TRUE(order);
    const std::string joined = folder + "\\joined.pdf";
    const MergeResult merged = MergePdfParts(workers.Outputs(), *order, joined);
    ASSERT_TRUE(merged.ok) << merged.reason;
    EXPECT_EQ(CountPdfPages(joined).pages, 40);
}

}  // namespace
