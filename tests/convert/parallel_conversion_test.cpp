// SPDX-License-Identifier: AGPL-3.0-or-later
// Whole conversions of structured jobs that several Ghostscript instances
// share: the pages of the joined PDF, a page's error, a cancel, the setting.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "convert/split_choice.h"
#include "tests/convert/conversion_fixture.h"
#include "tests/support/pdf_inspect.h"

namespace {

// Each page shows its own number; `body` goes into page `special`.
std::string NumberedJob(int pages, int special = 0, const std::string& body = "") {
    std::string job = "%!PS-Adobe-3.0\n%%Title: Отчёты 2026\n%%Pages: " + std::to_string(pages) +
                      "\n%%EndComments\n%%BeginProlog\n"
                      "/Number { /Helvetica findfont 24 scalefont setfont 72 700 moveto show } "
                      "def\n%%EndProlog\n%%BeginSetup\n%%EndSetup\n";
    for (int page = 1; page <= pages; ++page) {
        const std::string n = std::to_string(page);
        job += "%%Page: " + n + " " + n + "\n" + (page == special ? body : "") + "(Seite " + n +
               ") Number showpage\n";
    }
    return job + "%%Trailer\n%%EOF\n";
}

// The text of each page, in page order (pdftotext ends each with a form feed).
std::vector<std::string> PageTexts(const std::string& pdf) {
    std::vector<std::string> pages;
    std::istringstream text(PdfText(pdf));
    for (std::string page; std::getline(text, page, '\f');) {
        while (!page.empty() && (page.back() == '\n' || page.front() == '\n'))
            page.erase(page.back() == '\n' ? page.size() - 1 : 0, 1);
        pages.push_back(page);
    }
    return pages;
}

std::vector<std::string> Numbered(int pages) {
    std::vector<std::string> texts;
    for (int page = 1; page <= pages; ++page) texts.push_back("Seite " + std::to_string(page));
    return texts;
}

class ParallelConversionTest : public ConversionRunTest {
protected:
    void SetUp() override {
        ConversionRunTest::SetUp();
        if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "one processor never splits";
        settings().ParallelConversion = 1;
    }

    TempFolder temporary;
    ScopedEnvironmentVariable tmpdir{"TMPDIR", temporary.path()};

    // The run's private area: empty once a run has ended, whichever way.
    std::vector<std::string> RunFolders() {
        return Leftovers(temporary.file("scrivanto-" + std::to_string(::geteuid())));
    }
};

TEST_F(ParallelConversionTest, ALongJobIsSplitAndKeepsEveryPageInOrder) {
    ASSERT_EQ(Convert(NumberedJob(45)), ConversionOutcome::Written) << ui.errors.size();
    EXPECT_GT(last.workers, 1);
    EXPECT_EQ(PageTexts(out.file("out.pdf")), Numbered(45));
    EXPECT_EQ(PdfInfoField(PdfInfo(out.file("out.pdf")), "Title"), "Отчёты 2026");
    EXPECT_TRUE(RunFolders().empty());
}

// How often `what` occurs in the PDF, read with one space for each run of white space.
std::size_t Occurrences(const std::string& pdf, const std::string& what) {
    std::string text;
    for (const char c : UncompressedPdf(pdf)) {
        const bool space = c == ' ' || c == '\n' || c == '\r' || c == '\t';
        if (!space || (!text.empty() && text.back() != ' ')) text += space ? ' ' : c;
    }
    std::size_t count = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

// From the page that sets the page device, the first instance takes the
// rest: those pages keep its size, the ones before keep theirs.
TEST_F(ParallelConversionTest, PagesAfterASetPageDeviceKeepItsSize) {
    ASSERT_EQ(Convert(NumberedJob(40, 10, "<< /PageSize [300 750] >> setpagedevice\n")),
              ConversionOutcome::Written);
    EXPECT_GT(last.workers, 1);
    EXPECT_EQ(PageTexts(out.file("out.pdf")), Numbered(40));
    EXPECT_EQ(Occurrences(out.file("out.pdf"), "/MediaBox [ 0 0 300 750 ]"), 31u);
}

struct UnsplitCase {
    const char* name;
    int32_t setting;
    int pages;
};

class UnsplitConversion : public ParallelConversionTest,
                          public ::testing::WithParamInterface<UnsplitCase> {};

TEST_P(UnsplitConversion, OneInstanceConvertsTheWholeJob) {
    settings().ParallelConversion = GetParam().setting;
    ASSERT_EQ(Convert(NumberedJob(GetParam().pages)), ConversionOutcome::Written);
    EXPECT_EQ(last.workers, 1);
    EXPECT_EQ(PageTexts(out.file("out.pdf")), Numbered(GetParam().pages));
}

INSTANTIATE_TEST_SUITE_P(Jobs, UnsplitConversion,
                         ::testing::Values(UnsplitCase{"SettingOff", 0, 45},
                                           UnsplitCase{"FewerPagesThanPay", 1,
                                                       kSplitBreakEvenPages - 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A page that raises an error ends the run as one instance would end it:
// with Ghostscript's error line, and nothing left behind.
TEST_F(ParallelConversionTest, APageErrorFailsWithGhostscriptsErrorLine) {
    const std::string job = NumberedJob(45, 6, "thisoperatordoesnotexist\n");
    settings().ParallelConversion = 0;
    ASSERT_EQ(Convert(job), ConversionOutcome::Failed);
    ASSERT_EQ(ui.errors.size(), 1u);
    const std::string alone = ui.errors[0];
    ASSERT_NE(alone.find("Ghostscript reported: "), std::string::npos) << alone;
    ASSERT_NE(alone.find("thisoperatordoesnotexist"), std::string::npos) << alone;

    settings().ParallelConversion = 1;
    EXPECT_EQ(Convert(job), ConversionOutcome::Failed);
    EXPECT_GT(last.workers, 1);
    ASSERT_EQ(ui.errors.size(), 2u);
    EXPECT_EQ(ui.errors[1], alone);
    EXPECT_TRUE(Leftovers(out.path()).empty());
    EXPECT_TRUE(RunFolders().empty());
}

// Records the pages it hears of; asks to stop once `stopAt` have passed.
struct PageCounter : ConversionProgress {
    void Begin(const std::string&, int) override {}
    bool Continue(int pagesDone) override {
        EXPECT_GE(pagesDone, lastPages) << "pages never count backwards";
        lastPages = pagesDone;
        return stopAt == 0 || pagesDone < stopAt;
    }
    void End() override { ++ended; }

    int stopAt = 0;
    int lastPages = 0;
    int ended = 0;
};

// A 400-page job stopped after 20 pages, then a 60-page job watched to its
// end: a stop leaves nothing, and every instance's pages count.
TEST_F(ParallelConversionTest, ProgressCountsEveryInstancesPagesAndCancelStopsThemAll) {
    struct Case {
        int pages;
        int stopAt;
        ConversionOutcome outcome;
    };
    for (const Case& c :
         {Case{400, 20, ConversionOutcome::Cancelled}, Case{60, 0, ConversionOutcome::Written}}) {
        SCOPED_TRACE(c.pages);
        PageCounter progress;
        progress.stopAt = c.stopAt;
        ConversionRequest request;
        request.progress = &progress;
        ASSERT_EQ(Convert(NumberedJob(c.pages), request), c.outcome);
        EXPECT_GT(last.workers, 1);
        EXPECT_EQ(progress.ended, 1);
        EXPECT_TRUE(ui.errors.empty());
        EXPECT_TRUE(RunFolders().empty());
        if (c.stopAt == 0) {
            EXPECT_EQ(progress.lastPages, c.pages);
            continue;
        }
        EXPECT_GE(progress.lastPages, c.stopAt);
        EXPECT_LT(progress.lastPages, c.pages);
        EXPECT_TRUE(Leftovers(out.path()).empty());
    }
}

}  // namespace
