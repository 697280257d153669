// SPDX-License-Identifier: AGPL-3.0-or-later
// A job-mode run through the dialogs' path, with a front end that confirms
// the options dialog at once and records what the user is shown.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/program_run.h"
#include "tests/convert/recording_ui.h"
#include "tests/support/pdf_inspect.h"
#include "tests/support/test_environment.h"

namespace {

class ConfirmingFrontEnd : public FrontEnd {
public:
    RecordingUi ui;

    ConversionUi& Ui() override { return ui; }
    void RunOptionsDialog(ConversionSettings& settings, DialogMode mode,
                          const JobConversion& convert) override {
        settings.afterFinished = 2;  // no viewer during tests
        if (mode == DialogMode::Job) convert(SecurityVariant::Plain);
    }
};

// Puts a job on standard input for one test and restores the old one.
class JobOnStandardInput {
public:
    explicit JobOnStandardInput(const std::string& path) : m_saved(::dup(STDIN_FILENO)) {
        const int job = ::open(path.c_str(), O_RDONLY);
        ::dup2(job, STDIN_FILENO);
        ::close(job);
    }
    JobOnStandardInput(const JobOnStandardInput&) = delete;
    JobOnStandardInput& operator=(const JobOnStandardInput&) = delete;
    ~JobOnStandardInput() {
        ::dup2(m_saved, STDIN_FILENO);
        ::close(m_saved);
    }

private:
    int m_saved;
};

TEST(DialogRun, JobCutShortIsWrittenAndTheUserIsTold) {
    TemporaryHome home;
    TempFolder work;
    const std::string whole =
        "%!PS-Adobe-3.0\n%%Title: Cut\n%%EndComments\n%%Page: 1 1\nshowpage\n%%EOF\n";
    struct Case {
        const char* name;
        std::string job;
        ExitStatus status;
        std::vector<std::string> notes;
    } cases[] = {
        {"cut short",
         whole.substr(0, whole.size() - 6),
         ExitStatus::JobIncomplete,
         {"The print job ended before its end mark, so the PDF may be incomplete."}},
        {"whole", whole, ExitStatus::Done, {}},
    };
    for (const auto& c : cases) {
        WriteTextFile(work.file("job.ps"), c.job);
        JobOnStandardInput input(work.file("job.ps"));
        ConfirmingFrontEnd frontEnd;
        frontEnd.ui.answer = work.file(std::string(c.name) + ".pdf");
        EXPECT_EQ(RunWithDialogs({}, frontEnd), c.status) << c.name;
        EXPECT_TRUE(frontEnd.ui.errors.empty()) << c.name;
        EXPECT_EQ(frontEnd.ui.notes, c.notes) << c.name;
        EXPECT_EQ(PdfInfoField(PdfInfo(*frontEnd.ui.answer), "Pages"), "1") << c.name;
    }
}

}  // namespace
