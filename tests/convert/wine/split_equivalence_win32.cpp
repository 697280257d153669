// SPDX-License-Identifier: AGPL-3.0-or-later
// The small jobs a splitter finds hard, each converted whole and split with
// the real Ghostscript DLL beside this program: the same outcome and
// messages either way. The PDFs go to "split-output" beside the program,
// where check_split_equivalence compares them page for page on this side.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "convert/conversion_run.h"
#include "platform/folder_paths.h"
#include "platform/known_folders.h"
#include "platform/wide_text.h"
#include "tests/convert/recording_ui.h"
#include "tests/convert/split/split_jobs/split_jobs.h"
#include "tests/convert/string_source.h"

namespace {

std::string ProgramFolder() {
    return FolderOfPath(RunningProgramPath());
}

SplitConversion Convert(const std::string& job, const std::string& output, int parallel) {
    ConversionSettings settings;
    settings.afterFinished = 2;  // no viewer during tests
    settings.compatibility = 1;
    settings.parallelConversion = parallel;
    RecordingUi ui;
    StringSource source(job, 4096);
    JobIntake intake(source);
    ConversionRequest request;
    request.outputPath = output;
    request.runAfterFinishedAction = false;
    const ConversionResult result = RunConversion(settings, ChooseSecurityVariant(settings),
                                                  {ProgramFolder()}, intake, ui, request);
    return {result.outcome, result.workers, ui.errors, ui.notes};
}

class SplitEquivalenceWin32 : public ::testing::TestWithParam<SplitJob> {};

TEST_P(SplitEquivalenceWin32, SplitConversionEndsAsTheWholeOneDoes) {
    const SplitJob& job = GetParam();
    // The build folder may lie outside the ANSI code page.
    std::ifstream file(
        std::filesystem::path(WideFromUtf8(ProgramFolder() + "split-input\\" + job.file)),
        std::ios::binary);
    ASSERT_TRUE(file) << job.file << " is missing: check_split_equivalence writes it";
    std::ostringstream text;
    text << file.rdbuf();
    const std::string output = ProgramFolder() + "split-output\\" + job.name;

    const SplitConversion whole = Convert(text.str(), output + "-whole.pdf", 0);
    const SplitConversion split = Convert(text.str(), output + "-split.pdf", 1);

    ExpectSameEnding(job, whole, split);
}

INSTANTIATE_TEST_SUITE_P(SmallJobs, SplitEquivalenceWin32, ::testing::ValuesIn(kSmallSplitJobs),
                         [](const auto& info) { return info.param.name; });

}  // namespace
