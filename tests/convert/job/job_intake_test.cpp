// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/job/job_intake.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/end_marked_source.h"
#include "tests/convert/string_source.h"

namespace {

// Everything GsStdinRead delivers, one entry per call, until it reports the end.
std::vector<std::string> DrainCalls(JobIntake& job, int length) {
    std::vector<std::string> calls;
    std::string buffer(length, '\0');
    for (;;) {
        const int n = job.GsStdinRead(buffer.data(), length);
        if (n == 0) return calls;
        calls.emplace_back(buffer.data(), n);
    }
}

std::string Joined(const std::vector<std::string>& parts) {
    std::string all;
    for (const auto& p : parts) all += p;
    return all;
}

TEST(JobIntake, ShortJobIsServedFromTheHeadThenEnds) {
    const std::string job(100, 'x');
    StringSource source(job);
    JobIntake intake(source);
    EXPECT_EQ(intake.Prefetch(), 100);
    EXPECT_EQ(Joined(DrainCalls(intake, 4096)), job);
}

TEST(JobIntake, EmptyJobPrefetchesNothing) {
    StringSource source("");
    JobIntake intake(source);
    EXPECT_EQ(intake.Prefetch(), 0);
    char c;
    EXPECT_EQ(intake.GsStdinRead(&c, 1), 0);
}

TEST(JobIntake, PrefetchFillsTheHeadAcrossShortReads) {
    StringSource source(std::string(2000, 'a'), 7);
    JobIntake intake(source);
    EXPECT_EQ(intake.Prefetch(), JobIntake::kHeadSize);
}

TEST(JobIntake, EachCallDeliversAtMostOneLineAndTheHeadContinuesSeamlessly) {
    // The head ends in the middle of the third line; that line must arrive
    // whole in one call, continued from the stream.
    std::string job = "%!PS\n" + std::string(510, 'a') + "\n" + std::string(30, 'b') + "\nend";
    StringSource source(job, 5);
    JobIntake intake(source);
    ASSERT_EQ(intake.Prefetch(), JobIntake::kHeadSize);
    const auto calls = DrainCalls(intake, 4096);
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0], "%!PS\n");
    EXPECT_EQ(calls[1], std::string(510, 'a') + "\n");
    EXPECT_EQ(calls[2], std::string(30, 'b') + "\n");
    EXPECT_EQ(calls[3], "end");  // last line without a line feed, then the end
}

TEST(JobIntake, LongLinesAreCutAtTheCallersLength) {
    StringSource source(std::string(1000, 'z') + "\n");
    JobIntake intake(source);
    intake.Prefetch();
    const auto calls = DrainCalls(intake, 300);
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].size(), 300u);
    EXPECT_EQ(calls[3], std::string(100, 'z') + "\n");
}

TEST(JobIntake, EveryByteValueArrivesUnchangedInHeadAndStream) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    // CR LF, Ctrl-Z and 255 both inside the head and far beyond it.
    const std::string job = "%!\r\n" + bytes + "\r\n\x1a\xff" + std::string(5000, 'q') + bytes;
    StringSource source(job, 333);
    JobIntake intake(source);
    intake.Prefetch();
    EXPECT_EQ(Joined(DrainCalls(intake, 64)), job);
}

TEST(JobIntake, NonPositiveLengthDeliversNothing) {
    StringSource source("abc\n");
    JobIntake intake(source);
    intake.Prefetch();
    char buffer[4];
    EXPECT_EQ(intake.GsStdinRead(buffer, 0), 0);
    EXPECT_EQ(intake.GsStdinRead(buffer, -5), 0);
    EXPECT_EQ(intake.GsStdinRead(buffer, 4), 4);
}

TEST(JobIntake, HeadTextStopsAtTheFirstZeroByte) {
    StringSource source(std::string("abc\0%%Title: Hidden\n", 20));
    JobIntake intake(source);
    intake.Prefetch();
    EXPECT_EQ(intake.HeadText(), "abc");
}

TEST(JobIntake, LargeJobIsReadInBlocksNotBytes) {
    StringSource source(std::string(4 << 20, 'x'));
    JobIntake intake(source);
    intake.Prefetch();
    EXPECT_EQ(Joined(DrainCalls(intake, 1 << 16)).size(), 4u << 20);
    EXPECT_LT(source.reads(), 200);
}

// A DSC job cut off on the way lacks its end mark; it is noticed as the job
// streams past, whatever size the pieces have.
TEST(JobIntake, NoticesADscJobEndingWithoutItsEndMark) {
    const std::string body = "%%Page: 1 1\nshowpage\n" + std::string(100000, ' ') + "\n";
    struct Case {
        const char* name;
        std::string job;
        bool cutShort;
    } cases[] = {
        {"complete", "%!PS-Adobe-3.0\n" + body + "%%EOF\n", false},
        {"mark without line end", "%!PS-Adobe-3.0\r\n" + body + "%%EOF", false},
        {"mark then a control-D", "%!PS-Adobe-3.0\n" + body + "%%EOF\r\n\x04", false},
        {"cut off", "%!PS-Adobe-3.0\n" + body, true},
        {"cut off inside the mark", "%!PS-Adobe-3.0\n" + body + "%%EO", true},
        {"only an embedded document's mark",
         "%!PS-Adobe-3.0\n%%BeginDocument: a.eps\n%%EOF\n%%EndDocument\n" + body, true},
        {"mark inside a line", "%!PS-Adobe-3.0\n" + body + "(%%EOF) pop\n", true},
        {"short DSC job", "%!PS-Adobe-3.0\nshowpage\n", true},
        {"not DSC", "%!PS\n" + body, false},
    };
    for (const auto& c : cases) {
        for (const std::size_t chunk : {std::size_t{3}, std::size_t{1} << 20}) {
            StringSource source(c.job, chunk);
            JobIntake intake(source);
            intake.Prefetch();
            EXPECT_EQ(Joined(DrainCalls(intake, 700)), c.job) << c.name;
            EXPECT_EQ(intake.EndedWithoutEndMark(), c.cutShort) << c.name << " in " << chunk;
        }
    }
}

// Ghostscript may stop reading early (a job that quits); what it never read
// says nothing about the end.
TEST(JobIntake, JobNotReadToItsEndIsNotCalledCutShort) {
    StringSource source("%!PS-Adobe-3.0\n" + std::string(200000, ' ') + "\n");
    JobIntake intake(source);
    intake.Prefetch();
    char buffer[4096];
    intake.GsStdinRead(buffer, sizeof buffer);
    EXPECT_FALSE(intake.EndedWithoutEndMark());
}

}  // namespace

// Page markers are counted as they pass, wherever the calls cut the lines;
// only a marker at the start of a line counts.
TEST(JobIntake, PageMarkersAreCountedAsTheyPassAndPagesAnnouncedAreRead) {
    struct Case {
        const char* name;
        std::string job;
        int callLength;
        int pages;
        int announced;
    };
    const std::string threePages =
        "%!PS-Adobe-3.0\n%%Pages: 3\n%%EndComments\n%%Page: 1 1\nshowpage\n"
        "%%Page: 2 2\nshowpage\n%%Page: 3 3\nshowpage\n%%EOF\n";
    const std::string padding(3000, 'x');
    const std::vector<Case> cases = {
        {"whole lines", threePages, 4096, 3, 3},
        {"markers cut by short calls", threePages, 3, 3, 3},
        {"markers past the head, in the stream",
         "%!PS\n%%Pages: (atend)\n%" + padding + "\n%%Page: 1 1\n%%Page: 2 2\n%%Pages: 2\n", 4096,
         2, 0},
        {"marker text inside a line does not count", "%!PS\n(%%Page: 1 1) pop\n  %%Page: 2\n", 4096,
         0, 0},
        {"line too short to be a marker", "%%Pag\n%%Page:\n", 4096, 1, 0},
    };
    for (const Case& c : cases) {
        StringSource source(c.job, 100);
        JobIntake job(source);
        job.Prefetch();
        DrainCalls(job, c.callLength);
        EXPECT_EQ(job.PagesPassed(), c.pages) << c.name;
        EXPECT_EQ(job.PagesAnnounced(), c.announced) << c.name;
    }
}

// Ghostscript asks for more only once it has run what it was given, so a
// page is done when the marker after it went over in an earlier read: the
// page whose marker a read hands over may still be drawing (one that loops
// never asks again), and a count of pages passed told "3 of 3" then.
TEST(JobIntake, PagesFinishedCountOnlyPagesGhostscriptHasRun) {
    struct Case {
        const char* name;
        std::string job;
        std::vector<int> finishedAfterEachRead;  // the last: the read that found the end
    };
    const std::string head = "%!PS-Adobe-3.0\n%%Title: Отчёты 2026\n%%Pages: 3\n";
    const std::string pages =
        "%%Page: 1 1\nshowpage\n%%Page: 2 2\n{} loop\n%%Page: 3 3\nshowpage\n";
    const std::vector<Case> cases = {
        {"trailer and end mark",
         head + pages + "%%Trailer\n%%EOF\n",
         {0, 0, 0, 0, 0, 0, 1, 1, 2, 2, 3, 3}},
        {"the job just ends", head + pages, {0, 0, 0, 0, 0, 0, 1, 1, 2, 3}},
        {"an embedded document's end is not the page's",
         head + "%%Page: 1 1\n%%BeginDocument\n%%Trailer\n%%EOF\n%%EndDocument\nshowpage\n",
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StringSource source(c.job, 100);
        JobIntake job(source);
        job.Prefetch();
        std::vector<int> finished;
        char buffer[4096];
        for (int read = 1; read > 0;) {
            read = job.GsStdinRead(buffer, sizeof buffer);
            finished.push_back(job.PagesFinished());
        }
        EXPECT_EQ(finished, c.finishedAfterEachRead);
    }
}

namespace {

// A source whose reads fail, as a broken delivery does.
class FailingSource : public ByteSource {
public:
    long Read(char*, std::size_t) override { return -1; }
};

TEST(EndMarkedSource, OnlyTheStartersByteMakesTheJobWhole) {
    struct Case {
        const char* name;
        bool jobFails;
        std::string mark;
        bool cutOff;
    } cases[] = {
        {"byte after the job", false, "\n", false},
        {"mark closed without a byte", false, "", true},
        {"job read failed, byte present", true, "\n", true},
    };
    for (const Case& c : cases) {
        StringSource job("%!PS\nshowpage\n%%EOF\n");
        FailingSource failing;
        StringSource mark(c.mark);
        EndMarkedSource source(c.jobFails ? static_cast<ByteSource&>(failing) : job, mark);
        JobIntake intake(source);
        intake.Prefetch();
        EXPECT_EQ(intake.CutOff(), c.cutOff) << c.name;
        // The mark is read at most once: later reads see the end.
        char byte;
        EXPECT_EQ(intake.GsStdinRead(&byte, 1), c.jobFails ? 0 : 1) << c.name;
        EXPECT_EQ(mark.reads(), c.jobFails ? 0 : 1) << c.name;
    }
}

}  // namespace
