// SPDX-License-Identifier: AGPL-3.0-or-later
// Whole conversions of structured jobs that several Ghostscript instances
// share: the pages of the joined PDF, a page's error, a cancel, the setting.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "convert/split/split_choice.h"
#include "tests/convert/conversion_fixture.h"
#include "tests/convert/faulty_file_ops.h"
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
std::vector<std::string> PageTexts(const std::string& pdf, const std::string& password = {}) {
    std::vector<std::string> pages;
    std::istringstream text(password.empty() ? PdfText(pdf) : PdfText(pdf, "-upw", password));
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
        settings().parallelConversion = 1;
    }

    TempFolder temporary;
    ScopedProcessVariable tmpdir{"TMPDIR", temporary.path()};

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
    settings().parallelConversion = GetParam().setting;
    ASSERT_EQ(Convert(NumberedJob(GetParam().pages)), ConversionOutcome::Written);
    EXPECT_EQ(last.workers, 1);
    EXPECT_EQ(PageTexts(out.file("out.pdf")), Numbered(GetParam().pages));
}

INSTANTIATE_TEST_SUITE_P(Jobs, UnsplitConversion,
                         ::testing::Values(UnsplitCase{"SettingOff", 0, 45},
                                           UnsplitCase{"FewerPagesThanPay", 1,
                                                       kSplitBreakEvenPages - 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A page that prints what looks like an error fails no conversion, split or
// not (printing with `=` changes a string every later page could read, so
// such a split is given back to one instance); a page that then really
// fails is explained by Ghostscript's report alone, split as whole.
TEST_F(ParallelConversionTest, PagesThatPrintErrorsConvertAndOnlyARealErrorFails) {
    const std::string talk =
        "(Error: /undefined in Отчёты 2026) = flush\n"
        "(%stderr) (w) file dup (GPL Ghostscript 10.00.0: Unrecoverable error, exit code 1\\n) "
        "writestring flushfile\n";
    for (const int page : {1, 6, 45}) {
        ASSERT_EQ(Convert(NumberedJob(45, page, talk)), ConversionOutcome::Written) << page;
        EXPECT_EQ(PageTexts(out.file("out.pdf")), Numbered(45)) << page;
    }
    EXPECT_TRUE(ui.errors.empty());

    ASSERT_EQ(Convert(NumberedJob(45, 6, talk + "noSuchOperatorHere\n")),
              ConversionOutcome::Failed);
    EXPECT_EQ(ui.errors, std::vector<std::string>{"The PDF could not be created.\nGhostscript "
                                                  "reported: Error: /undefined in "
                                                  "noSuchOperatorHere"});
    EXPECT_TRUE(RunFolders().empty());
}

// A page that raises an error ends the split, and one instance converts the
// job again: the run ends as one instance ends it, with Ghostscript's error
// line, and nothing left behind.
TEST_F(ParallelConversionTest, APageErrorFailsWithGhostscriptsErrorLine) {
    const std::string job = NumberedJob(45, 6, "thisoperatordoesnotexist\n");
    settings().parallelConversion = 0;
    ASSERT_EQ(Convert(job), ConversionOutcome::Failed);
    ASSERT_EQ(ui.errors.size(), 1u);
    const std::string alone = ui.errors[0];
    ASSERT_NE(alone.find("Ghostscript reported: "), std::string::npos) << alone;
    ASSERT_NE(alone.find("thisoperatordoesnotexist"), std::string::npos) << alone;

    settings().parallelConversion = 1;
    EXPECT_EQ(Convert(job), ConversionOutcome::Failed);
    ASSERT_EQ(ui.errors.size(), 2u);
    EXPECT_EQ(ui.errors[1], alone);
    EXPECT_TRUE(Leftovers(out.path()).empty());
    EXPECT_TRUE(RunFolders().empty());
}

// A post-pass finishes the joined pages as it finishes one instance's:
// every page, in order, encrypted or archived, at the version asked for,
// and no unencrypted copy is left anywhere.
TEST_F(ParallelConversionTest, APostPassFinishesTheJoinedPages) {
    constexpr int kAes = 0;
    constexpr int kArchive = 6;
    struct Case {
        const char* name;
        int level;
        const char* password;  // AES-256 to open; none: no encryption
        const char* version;
    };
    const Case cases[] = {{"AES-256", 1, "Пароль-José", "1.7"},
                          {"AES-256 at PDF 2.0", 5, "Пароль-José", "2.0"},
                          {"PDF/A-2b", kArchive, "", "1.7"}};
    settings().title = "Отчёты 2026";
    settings().encryptionMethod = kAes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings().compatibility = c.level;
        settings().useOpenPassword = *c.password ? 1 : 0;
        settings().openPassword = c.password;

        ASSERT_EQ(Convert(NumberedJob(45)), ConversionOutcome::Written)
            << (ui.errors.empty() ? "" : ui.errors.back());

        const std::string pdf = out.file("out.pdf");
        EXPECT_GT(last.workers, 1);
        EXPECT_EQ(PageTexts(pdf, c.password), Numbered(45));
        const std::string raw = ReadTextFile(pdf);
        EXPECT_EQ(raw.substr(0, 8), std::string("%PDF-") + c.version);
        if (*c.password) {
            EXPECT_NE(ShowEncryption(pdf, c.password).find("AESv3"), std::string::npos);
            EXPECT_TRUE(PageTexts(pdf).empty());
        } else {
            EXPECT_NE(PdfMetadata(pdf).find("Отчёты 2026"), std::string::npos);
            EXPECT_NE(UncompressedPdf(pdf).find("/OutputIntents"), std::string::npos);
        }
        EXPECT_TRUE(Leftovers(out.path()) == std::vector<std::string>{"out.pdf"});
        EXPECT_TRUE(RunFolders().empty());
    }
}

// Stops once the finished file is being written beside the target: only
// the post-pass writes there.
struct StopWhileFinishing : ConversionProgress {
    explicit StopWhileFinishing(std::string folder) : folder(std::move(folder)) {}
    void Begin(const std::string&, int) override {}
    bool Continue(int) override {
        for (const auto& entry : fs::directory_iterator(folder))
            stopped = stopped || (entry.path().filename() != "out.pdf" && entry.file_size() > 0);
        return !stopped;
    }
    void End() override {}

    std::string folder;
    bool stopped = false;
};

TEST_F(ParallelConversionTest, CancelWhileThePostPassWritesTheJoinLeavesNothing) {
    settings().useOpenPassword = 1;
    settings().openPassword = "José";
    std::ofstream(out.file("out.pdf")) << "an older file";
    StopWhileFinishing progress(out.path());
    ConversionRequest request;
    request.progress = &progress;

    EXPECT_EQ(Convert(NumberedJob(200), request), ConversionOutcome::Cancelled);

    EXPECT_GT(last.workers, 1);
    EXPECT_TRUE(progress.stopped);
    EXPECT_TRUE(ui.errors.empty());
    EXPECT_EQ(ReadTextFile(out.file("out.pdf")), "an older file");
    EXPECT_EQ(Leftovers(out.path()), std::vector<std::string>{"out.pdf"});
    EXPECT_TRUE(RunFolders().empty());
}

// The system's files, except that the second part is a link to the null
// device: Ghostscript writes it without error, and nothing can be read back.
class LostPartFiles : public FaultyFileOps {
public:
    FileResult<std::string> CreateUniqueFile(const std::string& folder, const std::string& prefix,
                                             const std::string& suffix) override {
        auto path = FaultyFileOps::CreateUniqueFile(folder, prefix, suffix);
        if (path && prefix == "part-" && ++m_parts == 2) {
            ::unlink(path->c_str());
            EXPECT_EQ(::symlink("/dev/null", path->c_str()), 0);
        }
        return path;
    }

private:
    int m_parts = 0;
};

// A part that cannot be read cannot be joined: one instance converts the
// kept job again, and nothing of the parts is left behind.
TEST_F(ParallelConversionTest, AnUnreadablePartSendsTheJobThroughOneInstance) {
    LostPartFiles files;
    ConversionRequest request;
    request.files = &files;

    EXPECT_EQ(Convert(NumberedJob(45), request), ConversionOutcome::Written);

    EXPECT_EQ(last.workers, 1);
    EXPECT_TRUE(ui.errors.empty());
    EXPECT_EQ(PageTexts(out.file("out.pdf")), Numbered(45));
    EXPECT_TRUE(RunFolders().empty());
}

// The job, handed out a kilobyte at a time, until memory runs out after
// `bytes` of it.
class MemoryRunsOutSource : public ByteSource {
public:
    MemoryRunsOutSource(std::string job, std::size_t bytes)
        : m_job(std::move(job), 1024), m_left(bytes) {}
    long Read(char* buffer, std::size_t size) override {
        if (m_left == 0) throw std::bad_alloc();
        const long read = m_job.Read(buffer, std::min(size, m_left));
        m_left -= static_cast<std::size_t>(read);
        return read;
    }

private:
    StringSource m_job;
    std::size_t m_left;
};

// Hears of the pages until memory runs out once `pages` have passed, as a
// window that makes its text then would.
struct MemoryRunsOutObserver : ConversionProgress {
    explicit MemoryRunsOutObserver(int pages) : pages(pages) {}
    void Begin(const std::string&, int) override {}
    bool Continue(int pagesDone) override {
        if (pagesDone >= pages) throw std::bad_alloc();
        return true;
    }
    void End() override {}

    int pages;
};

// An allocation that fails ends the run with the product's words and the
// system's, wherever it fails: inside Ghostscript's call for more of the
// job (which no exception may cross), or on the thread dealing the pages
// while the instances run. Nothing is left behind, and the process lives on.
TEST_F(ParallelConversionTest, AFailedAllocationIsReportedAsWantOfMemory) {
    struct Case {
        const char* name;
        int32_t split;
        bool inTheObserver;  // else in reading the job
    } cases[] = {
        {"reading the job inside Ghostscript", 0, false},
        {"reading the job to deal it", 1, false},
        {"telling the progress inside Ghostscript", 0, true},
        {"telling the progress while dealing", 1, true},
    };
    const std::string job = NumberedJob(400);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings().parallelConversion = c.split;
        std::ofstream(out.file("out.pdf")) << "an older file";
        ui.errors.clear();
        MemoryRunsOutSource source(job, c.inTheObserver ? SIZE_MAX : job.size() / 2);
        MemoryRunsOutObserver observer(c.inTheObserver ? 40 : INT_MAX);
        ConversionRequest request;
        request.progress = &observer;

        EXPECT_EQ(Convert(source, request), ConversionOutcome::Failed);

        EXPECT_EQ(ui.errors, std::vector<std::string>{"The PDF could not be created.\nThere is "
                                                      "not enough memory to convert the "
                                                      "job.\nstd::bad_alloc"});
        EXPECT_EQ(ReadTextFile(out.file("out.pdf")), "an older file");
        EXPECT_EQ(Leftovers(out.path()), std::vector<std::string>{"out.pdf"});
        EXPECT_TRUE(RunFolders().empty());
    }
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
