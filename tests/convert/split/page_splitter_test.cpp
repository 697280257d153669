// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/split/page_splitter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "convert/job/job_intake.h"
#include "convert/job/job_lines.h"
#include "tests/convert/string_source.h"

namespace {

// Keeps what each worker was sent and names the one that was sent least
// for each chunk, so the dealing depends on nothing but the bytes.
class RecordingSink : public SplitSink {
public:
    // Gives out no more instances than `available`, which lets a test offer two, one or none. The
    // position in the job is noted before anything is sent, so it shows how much the splitter read
    // before it made up its mind.
    int Start(int workers) override {
        ++starts;
        if (readSoFar) readAtStart = readSoFar();
        const int started = std::min(workers, available);
        inputs.assign(static_cast<std::size_t>(started), {});
        pageBytes.assign(static_cast<std::size_t>(started), 0);
        return started;
    }
    bool Send(int worker, std::string_view bytes) override {
        // The counter is compared before it drops: with 2, two sends pass and the third is
        // refused. From -1 it only moves further from zero. After a refusal it is negative as
        // well, so a splitter that kept sending would be recorded and the comparison of inputs
        // would fail.
        if (sendsLeft-- == 0) return false;
        // at() throws for a worker that was never started, so a wrong index can't go unnoticed.
        inputs.at(static_cast<std::size_t>(worker)) += bytes;
        if (!bytes.ends_with(" grestore end\n") && !bytes.starts_with("%witness"))
            pageBytes[static_cast<std::size_t>(worker)] += bytes.size();
        return true;
    }
    // Stand-ins and the witness's programs left out, so the dealing depends
    // on the pages alone.
    int NextWorker() override {
        // min_element returns the first of equals, so a tie goes to the lowest number. With equal
        // preambles everywhere, the first chunk therefore goes to worker 0.
        return static_cast<int>(std::ranges::min_element(pageBytes) - pageBytes.begin());
    }

    int starts = 0;
    int available = 8;    // instances the library would give
    long sendsLeft = -1;  // negative: never refuses
    std::function<std::size_t()> readSoFar;
    std::size_t readAtStart = 0;  // bytes of the job read when the instances were asked for
    std::vector<std::string> inputs;
    std::vector<std::size_t> pageBytes;
};

// Programs that say where they were sent.
std::string Origin(int worker) {
    // The prefix is the one Send looks for; a change here has to be made there too, or these
    // programs would count as page bytes and shift the dealing.
    return "%witness origin " + std::to_string(worker) + "\n";
}
std::string Left(int worker) {
    return "%witness left " + std::to_string(worker) + "\n";
}
std::string Resumed(int worker) {
    return "%witness resumed " + std::to_string(worker) + "\n";
}

class MarkingWitness : public SplitWitness {
public:
    // The `::` is needed: inside the class a plain Origin would find this method and call itself
    // without end.
    std::string Origin(int worker) override { return ::Origin(worker); }
    std::string Leaving(int worker) override { return Left(worker); }
    std::string Resuming(int worker) override { return Resumed(worker); }
};

struct Split {
    SplitResult result;
    RecordingSink sink;
};

// A job of 12 pages makes six chunks of two, enough for each worker to be dealt a second one.
SplitPlan ThreeWorkers() {
    return {.workers = 3, .minimumPages = 8, .chunkPages = 2};
}

// Runs one job through the real intake and splitter with the recording sink and the marking
// witness. The sink's limits are set before SplitJob, because Start and Send read them while it
// runs.
Split SplitText(const std::string& job, const SplitPlan& plan = ThreeWorkers(), long sendsLeft = -1,
                int available = 8) {
    // Small reads, so lines and line ends fall across reads and past the head.
    StringSource source(job, 7);
    JobIntake intake(source);
    intake.Prefetch();
    Split split;
    split.sink.sendsLeft = sendsLeft;
    split.sink.available = available;
    split.sink.readSoFar = [&source] { return source.position(); };
    MarkingWitness witness;
    split.result = SplitJob(intake, plan, split.sink, witness);
    return split;
}

// Ends before %%EndComments, so that a test can add its own page count or leave it out.
const std::string kHeader = "%!PS-Adobe-3.0\n%%Title: Отчёты 2026\n";
const std::string kProlog = "%%BeginProlog\n/pdfSetupPaper {pop pop} def\n%%EndProlog\n";
const std::string kSetup = "%%BeginSetup\n/Helvetica findfont 12 scalefont setfont\n%%EndSetup\n";
const std::string kTrailer = "%%Trailer\nend\n%%EOF\n";

// The count is a string because a header may also say (atend).
std::string Comments(const std::string& pages = "12") {
    return kHeader + "%%Pages: " + pages + "\n%%EndComments\n";
}

std::string Preamble(const std::string& pages = "12") {
    return Comments(pages) + kProlog + kSetup;
}

// Every page the same length, so the dealing is the same whatever the number.
std::string Page(int number, const std::string& body = "") {
    // Two digits keep the length equal up to page 99; the dealing goes by bytes, so a third digit
    // would change which worker has least.
    char label[32];
    std::snprintf(label, sizeof label, "%02d", number);
    return std::string("%%Page: ") + label + " " + label + "\n" + body + "72 72 moveto (José " +
           label + ") show showpage\n";
}

// Pages count from 1, so the default 0 for `special` matches none and `body` is then not used.
std::string Pages(int from, int to, int special = 0, const std::string& body = "") {
    std::string text;
    for (int page = from; page <= to; ++page) text += Page(page, page == special ? body : "");
    return text;
}

// The header announces the default of 12 pages, which is the default here as well.
std::string Job(int pages = 12) {
    return Preamble() + Pages(1, pages) + kTrailer;
}

using Placement = std::tuple<std::size_t, int, int>;  // part, page within it, stand-in

// Turns the pages into tuples, which compare and print in an assertion without an operator for
// PartPage.
std::vector<Placement> Placements(const std::vector<PartPage>& pages) {
    std::vector<Placement> placements;
    for (const PartPage& page : pages) placements.emplace_back(page.part, page.page, page.standIn);
    return placements;
}

// Worker 0 stands in for every page dealt elsewhere, so its page numbers are
// the job's; it alone gets the trailer. Wherever the job passes from one
// worker to another, the one left and the one taking it up report their
// state; a worker taking the job up for the first time first converts the
// page before it, whose page is not the job's.
TEST(PageSplitter, DealsChunksToTheLeastWaitingAndWitnessesEveryHandOver) {
    const Split split = SplitText(Job());

    ASSERT_EQ(split.result.workers, 3);
    EXPECT_EQ(split.sink.starts, 1);
    EXPECT_FALSE(split.result.serialTail);
    EXPECT_FALSE(split.result.stopped);
    EXPECT_EQ(split.sink.inputs[0], Origin(0) + Preamble() + Pages(1, 2) + Left(0) +
                                        StandInPages(4) + Resumed(0) + Pages(7, 8) + Left(0) +
                                        StandInPages(4) + Resumed(0) + kTrailer);
    // Page 2 comes before the Resumed program as the lead-in for page 3. On its second chunk the
    // worker needs none, since it has converted pages already.
    EXPECT_EQ(split.sink.inputs[1], Origin(1) + Preamble() + Page(2) + Resumed(1) + Pages(3, 4) +
                                        Left(1) + Resumed(1) + Pages(9, 10) + Left(1));
    EXPECT_EQ(split.sink.inputs[2], Origin(2) + Preamble() + Page(4) + Resumed(2) + Pages(5, 6) +
                                        Left(2) + Resumed(2) + Pages(11, 12) + Left(2));
    // Says how many pages at the front of each part are not the job's. It is why the pages of
    // parts 1 and 2 start at index 1 below.
    EXPECT_EQ(split.result.leadIns, (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(Placements(split.result.dealt), (std::vector<Placement>{{0, 0, -1},
                                                                      {0, 1, -1},
                                                                      {1, 1, 2},
                                                                      {1, 2, 3},
                                                                      {2, 1, 4},
                                                                      {2, 2, 5},
                                                                      {0, 6, -1},
                                                                      {0, 7, -1},
                                                                      {1, 3, 8},
                                                                      {1, 4, 9},
                                                                      {2, 3, 10},
                                                                      {2, 4, 11}}));
}

TEST(PageSplitter, ALongerPageSendsTheNextChunkToAWorkerWithLessWaiting) {
    // The body adds 501 bytes to page 1, more than the other workers gather over the whole job. A
    // page without it has 52 bytes, so worker 0 stands at 605 while worker 1 ends at 364 with its
    // lead-in and six pages.
    const std::string body = std::string(500, '%') + "\n";
    const Split split = SplitText(Preamble() + Pages(1, 2, 1, body) + Pages(3, 12) + kTrailer);

    // Worker 0 holds the long page, so after workers 1 and 2 it is passed over.
    EXPECT_EQ(split.sink.inputs[0], Origin(0) + Preamble() + Pages(1, 2, 1, body) + Left(0) +
                                        StandInPages(10) + Resumed(0) + kTrailer);
    EXPECT_EQ(split.sink.inputs[1], Origin(1) + Preamble() + Page(2) + Resumed(1) + Pages(3, 4) +
                                        Left(1) + Resumed(1) + Pages(7, 8) + Left(1) + Resumed(1) +
                                        Pages(11, 12) + Left(1));
    EXPECT_EQ(split.sink.inputs[2], Origin(2) + Preamble() + Page(4) + Resumed(2) + Pages(5, 6) +
                                        Left(2) + Resumed(2) + Pages(9, 10) + Left(2));
}

// One job and the number of instances it should get. The name becomes part of the test's name, so
// it must be unique and made of letters, digits or underscores.
struct DecisionCase {
    const char* name;
    std::string job;
    int workers;  // what the splitter should choose with three on offer
};

class SplitDecision : public ::testing::TestWithParam<DecisionCase> {};

TEST_P(SplitDecision, SplitsOnlyAConformingLargeJob) {
    const DecisionCase& c = GetParam();
    const Split split = SplitText(c.job);

    EXPECT_EQ(split.result.workers, c.workers);
    // Start must have been asked for the same number that the result reports, and the indexing
    // below relies on it.
    ASSERT_EQ(split.sink.inputs.size(), static_cast<std::size_t>(c.workers));
    // A job that is not split reaches its one instance byte for byte.
    if (c.workers == 1) {
        EXPECT_EQ(split.sink.inputs[0], c.job);
        EXPECT_TRUE(split.result.dealt.empty());
    }
}

// Carries %%Pages and %%Page lines of its own, which must not be taken for the job's. In the setup
// it leaves the job splittable; in a page's body it ends the dealing.
const std::string kEmbedded =
    "%%BeginDocument: logo.eps\n%!PS-Adobe-3.0 EPSF-3.0\n%%Pages: 1\n%%Page: 1 1\n"
    "%%EndDocument\n";

// The jobs that split differ only in where the page count stands, whether there is a setup section
// and what it embeds. Each of the others lacks one condition: enough announced pages (4 against a
// minimum of 8), the right first line, sections that end, pages at all, or a preamble free of
// binary data and pdfmark.
INSTANTIATE_TEST_SUITE_P(
    Jobs, SplitDecision,
    ::testing::Values(
        DecisionCase{"Conforming", Job(), 3},
        DecisionCase{"PagesAtEnd", Preamble("(atend)") + Pages(1, 12) + kTrailer, 3},
        DecisionCase{"SetupWithoutSetupSection", Comments() + kProlog + Pages(1, 12) + kTrailer, 3},
        DecisionCase{"PageInsideAnEmbeddedDocumentOfTheSetup",
                     Comments() + kProlog + "%%BeginSetup\n" + kEmbedded + "%%EndSetup\n" +
                         Pages(1, 12) + kTrailer,
                     3},
        DecisionCase{"FewerPagesThanPay", Preamble("4") + Pages(1, 4) + kTrailer, 1},
        DecisionCase{"NoPageCount",
                     kHeader + "%%EndComments\n" + kProlog + kSetup + Pages(1, 12) + kTrailer, 1},
        DecisionCase{"EncapsulatedPostScript",
                     "%!PS-Adobe-3.0 EPSF-3.0\n%%Pages: 12\n" + kProlog + Pages(1, 12), 1},
        DecisionCase{"OlderConventions",
                     "%!PS-Adobe-2.0\n%%Pages: 12\n" + kProlog + Pages(1, 12) + kTrailer, 1},
        DecisionCase{"NoStructure", "%!PS\n/Helvetica findfont setfont showpage\n", 1},
        DecisionCase{"PrologNeverEnds", Comments() + "%%BeginProlog\n" + Pages(1, 12), 1},
        DecisionCase{"SetupNeverEnds",
                     Comments() + kProlog + "%%BeginSetup\n" + Pages(1, 12) + kTrailer, 1},
        DecisionCase{"DataInTheSetup",
                     Comments() + kProlog + "%%BeginSetup\n%%BeginBinary: 9\n%%Page: 1 1\n" +
                         "%%EndBinary\n%%EndSetup\n" + Pages(1, 12) + kTrailer,
                     1},
        DecisionCase{"NoPages", Preamble() + kTrailer, 1},
        DecisionCase{"PdfmarkPreparedInTheProlog",
                     Comments() +
                         "%%BeginProlog\n/pdfmark where {pop} {userdict /pdfmark "
                         "/cleartomark load put} ifelse\n%%EndProlog\n" +
                         Pages(1, 12) + kTrailer,
                     1},
        DecisionCase{"Empty", "", 1}),
    [](const ::testing::TestParamInfo<DecisionCase>& info) { return info.param.name; });

TEST(PageSplitter, ASingleWorkerOrAPreambleAboveTheHoldLimitNeverSplits) {
    SplitPlan single = ThreeWorkers();
    single.workers = 1;
    SplitPlan smallHold = ThreeWorkers();
    // One byte less than the preamble needs, so the limit is crossed just before the first page
    // could be dealt.
    smallHold.holdLimit = Preamble().size() - 1;
    for (const SplitPlan& plan : {single, smallHold}) {
        const Split split = SplitText(Job(), plan);
        EXPECT_EQ(split.result.workers, 1);
        ASSERT_EQ(split.sink.inputs.size(), 1u);
        EXPECT_EQ(split.sink.inputs[0], Job());
    }
}

// The library may give fewer instances than the splitter asks for.
TEST(PageSplitter, DealsToTheInstancesTheLibraryGave) {
    // With two workers the chunks alternate. Worker 1 takes 3 and 4, then 7 and 8, then 11 and 12,
    // and needs a lead-in only before page 3.
    const Split two = SplitText(Job(), ThreeWorkers(), -1, 2);
    EXPECT_EQ(two.result.workers, 2);
    EXPECT_EQ(two.sink.inputs[1], Origin(1) + Preamble() + Page(2) + Resumed(1) + Pages(3, 4) +
                                      Left(1) + Resumed(1) + Pages(7, 8) + Left(1) + Resumed(1) +
                                      Pages(11, 12) + Left(1));

    // The plan asks for three, yet a single instance gets the plain job without an Origin program.
    // So nothing may be sent before Start has said how many there are.
    const Split one = SplitText(Job(), ThreeWorkers(), -1, 1);
    EXPECT_EQ(one.result.workers, 1);
    EXPECT_EQ(one.sink.inputs, std::vector<std::string>{Job()});

    // No instance at all counts as stopped, not as an unsplit job.
    const Split none = SplitText(Job(), ThreeWorkers(), -1, 0);
    EXPECT_TRUE(none.result.stopped);
    EXPECT_TRUE(none.sink.inputs.empty());
}

// Something in a page that may leave state behind for later pages, or that is too large to hold.
struct TailCase {
    const char* name;
    std::string body;  // put into page 5, before its marks
};

class SerialTail : public ::testing::TestWithParam<TailCase> {};

// Pages 1 to 4 went out in two chunks; from page 5 worker 0, which stood in
// for pages 3 and 4, takes the rest in order, trailer included.
TEST_P(SerialTail, FromThePageThatLeavesStateWorkerZeroTakesTheRest) {
    // Page 5 opens the third chunk, so the change falls on a chunk's border: four pages are dealt
    // and nothing of the fifth has been sent yet.
    const std::string job = Preamble() + Pages(1, 12, 5, GetParam().body) + kTrailer;
    const Split split = SplitText(job);

    ASSERT_EQ(split.result.workers, 3);
    EXPECT_TRUE(split.result.serialTail);
    EXPECT_EQ(split.sink.inputs[0], Origin(0) + Preamble() + Pages(1, 2) + Left(0) +
                                        StandInPages(2) + Resumed(0) +
                                        Pages(5, 12, 5, GetParam().body) + kTrailer);
    EXPECT_EQ(split.sink.inputs[1],
              Origin(1) + Preamble() + Page(2) + Resumed(1) + Pages(3, 4) + Left(1));
    // Worker 2 was started and got the preamble, but no chunk ever reached it, so it has neither a
    // lead-in nor a Resumed program.
    EXPECT_EQ(split.sink.inputs[2], Origin(2) + Preamble());
    // Only pages dealt before the tail are listed. Whoever puts the parts together has to use
    // serialTail to know that the rest follows in part 0.
    EXPECT_EQ(Placements(split.result.dealt),
              (std::vector<Placement>{{0, 0, -1}, {0, 1, -1}, {1, 1, 2}, {1, 2, 3}}));
}

// The data sections hold %%Page and %%Trailer lines that are mere bytes; taking them for structure
// would cut the page in the wrong place. In the long line the word pdfmark starts three bytes
// before kLongestPiece, so a cut there leaves `pdf` in one piece and `mark` in the next, and a
// search piece by piece would miss it.
INSTANTIATE_TEST_SUITE_P(
    Triggers, SerialTail,
    ::testing::Values(
        TailCase{"Resource", "%%BeginResource: font Nimbus\n%%EndResource\n"},
        TailCase{"Font", "%%BeginFont: Nimbus\n%%EndFont\n"},
        TailCase{"ProcSet", "%%BeginProcSet: tools 1 0\n%%EndProcSet\n"},
        TailCase{"Feature", "%%BeginFeature: *PageSize A4\n%%EndFeature\n"},
        TailCase{"EmbeddedDocument", kEmbedded},
        TailCase{"Data", "%%BeginData: 1 Binary Bytes\n%%Page: 3 3\n%%EndData\n"},
        TailCase{"Binary", "%%BeginBinary: 8\n%%Trailer\n%%EndBinary\n"},
        TailCase{"SetPageDeviceInThePageSetup",
                 "%%BeginPageSetup\n<< /PageSize [595 842] >> setpagedevice\n%%EndPageSetup\n"},
        TailCase{"SetPageDeviceInTheBody", "<</Duplex true>>setpagedevice\n"},
        TailCase{"Pdfmark", "[ /Title (Отчёты) /DOCVIEW pdfmark\n"},
        TailCase{"PdfmarkWithCarriageReturns",
                 "[ /Page 2 /View [/XYZ null null null]\r"
                 "/Dest /x /DEST pdfmark\r"},
        TailCase{"TokenAcrossALongLine",
                 std::string(JobLines::kLongestPiece - 4, 'x') + " pdfmark\n"},
        TailCase{"PageAboveTheHoldLimit", std::string(5 * 1024 * 1024, 'x') + "\n"}),
    [](const ::testing::TestParamInfo<TailCase>& info) { return info.param.name; });

TEST(PageSplitter, APageThatSetsItsOwnPaperByAProcedureStaysParallel) {
    // The page calls a procedure from the prolog, and neither setpagedevice nor pdfmark stands in
    // its own text, so it doesn't trigger the serial tail.
    const std::string setup = "%%BeginPageSetup\n595 842 0 0 pdfSetupPaper\n%%EndPageSetup\n";
    std::string pages;
    for (int page = 1; page <= 12; ++page) pages += Page(page, setup);
    const Split split = SplitText(Preamble() + pages + kTrailer);

    EXPECT_FALSE(split.result.serialTail);
    EXPECT_EQ(split.result.dealt.size(), 12u);
    // The lead-in is sent whole, with its own page setup, not just its marks.
    EXPECT_EQ(split.sink.inputs[2], Origin(2) + Preamble() + Page(4, setup) + Resumed(2) +
                                        Page(5, setup) + Page(6, setup) + Left(2) + Resumed(2) +
                                        Page(11, setup) + Page(12, setup) + Left(2));
}

// Replaces each line feed by `lineEnd`. Both arms of the conditional have to be strings, hence the
// one-character string.
std::string WithLineEnds(const std::string& text, const std::string& lineEnd) {
    std::string converted;
    for (const char c : text) converted += c == '\n' ? lineEnd : std::string(1, c);
    return converted;
}

// CR LF and a lone CR end lines as LF does.
TEST(PageSplitter, LineEndsOfEveryKindDealTheSamePages) {
    // The job with line feeds is the yardstick. CR LF makes every page longer by the same number
    // of bytes, so the order of least waiting doesn't change.
    const Split lineFeeds = SplitText(Job());
    for (const std::string& lineEnd : {std::string("\r\n"), std::string("\r")}) {
        const Split split = SplitText(WithLineEnds(Job(), lineEnd));
        ASSERT_EQ(split.result.workers, 3);
        EXPECT_EQ(Placements(split.result.dealt), Placements(lineFeeds.result.dealt));
        // The stand-ins and the witness's programs are the splitter's own
        // lines, which end in a line feed.
        EXPECT_EQ(split.sink.inputs[0],
                  Origin(0) + WithLineEnds(Preamble() + Pages(1, 2), lineEnd) + Left(0) +
                      StandInPages(4) + Resumed(0) + WithLineEnds(Pages(7, 8), lineEnd) + Left(0) +
                      StandInPages(4) + Resumed(0) + WithLineEnds(kTrailer, lineEnd));
        EXPECT_EQ(split.sink.inputs[2], Origin(2) + WithLineEnds(Preamble() + Page(4), lineEnd) +
                                            Resumed(2) + WithLineEnds(Pages(5, 6), lineEnd) +
                                            Left(2) + Resumed(2) +
                                            WithLineEnds(Pages(11, 12), lineEnd) + Left(2));
    }
}

TEST(PageSplitter, AJobCutOffMidPageHandsOnWhatCameOfThePage) {
    // Ends inside a string, with no line end and no trailer. Page 7 falls to worker 0, which holds
    // two pages against three each for the others.
    const std::string cut = Preamble() + Pages(1, 6) + "%%Page: 07 07\n72 72 moveto (Jos";
    const Split split = SplitText(cut);

    ASSERT_EQ(split.result.workers, 3);
    // The unfinished page counts as dealt, like the six whole ones.
    EXPECT_EQ(split.result.dealt.size(), 7u);
    EXPECT_EQ(split.sink.inputs[0], Origin(0) + Preamble() + Pages(1, 2) + Left(0) +
                                        StandInPages(4) + Resumed(0) +
                                        "%%Page: 07 07\n72 72 moveto (Jos");
    EXPECT_EQ(split.sink.inputs[2],
              Origin(2) + Preamble() + Page(4) + Resumed(2) + Pages(5, 6) + Left(2));
}

// Long chunks while the end is far, shorter ones towards it, so that the
// instances end together; a job that does not say how long it is gets the
// shortest throughout.
TEST(PageSplitter, ChunksShrinkTowardsTheAnnouncedEnd) {
    // Two workers, with chunks of two pages at the least while enough are left and eight at the
    // most.
    const SplitPlan plan = {
        .workers = 2, .minimumPages = 8, .chunkPages = 2, .longestChunkPages = 8};
    // Counts runs of pages in the same part. SIZE_MAX is no part's number, so the first page opens
    // the first run and back() has an element to count in.
    const auto chunkLengths = [&](const std::string& job) {
        const Split split = SplitText(job, plan);
        std::vector<int> lengths;
        std::size_t part = SIZE_MAX;
        for (const PartPage& page : split.result.dealt) {
            if (page.part != part) lengths.push_back(0);
            part = page.part;
            ++lengths.back();
        }
        return lengths;
    };
    // Chunks of 8, 8, 6, 4, 3, 2, ...; two in a row to one instance read as one.
    EXPECT_EQ(chunkLengths(Preamble("40") + Pages(1, 40) + kTrailer),
              (std::vector<int>{8, 8, 6, 7, 4, 2, 2, 2, 1}));
    // The count comes only at the end, so nothing says how far off that is and each chunk stays at
    // two pages.
    EXPECT_EQ(chunkLengths(Preamble("(atend)") + Pages(1, 12) + kTrailer),
              (std::vector<int>{2, 2, 2, 2, 2, 2}));
}

// A job whose header already rules a split out reaches its instance at once,
// not after the splitter held what it could of it.
TEST(PageSplitter, DecidesNotToSplitAsSoonAsTheHeaderEnds) {
    const std::string image = std::string(2 * 1024 * 1024, 'f') + "\n";
    // The headers rule a split out in turn by giving no page count, by giving none and lacking
    // %%EndComments, by announcing too few pages, and by naming older conventions. Where
    // %%EndComments is missing, the line that starts with /image ends the header.
    for (const std::string& header :
         {kHeader + "%%EndComments\n", kHeader + "%%Creator: José\n", Comments("4"),
          std::string("%!PS-Adobe-2.0\n%%Pages: 12\n")}) {
        const std::string job = header + "/image {} def\n" + image + "showpage\n";
        const Split split = SplitText(job);
        EXPECT_EQ(split.result.workers, 1);
        EXPECT_EQ(split.sink.inputs, std::vector<std::string>{job});
        // Start is called once the decision is made, so what was read by then shows how long the
        // splitter waited. Two pieces of the longest size are allowed for reading ahead past the
        // header.
        EXPECT_LT(split.sink.readAtStart, header.size() + 2 * JobLines::kLongestPiece) << header;
    }
}

// A refusal (a cancel, a failed instance) ends the dealing at once.
TEST(PageSplitter, StopsAtTheFirstRefusedSend) {
    const std::string p = Preamble();
    // The number is how many sends pass. First come the three Origin programs, then the preamble
    // for each worker, then the pages one by one: 5 ends after the second preamble, and 8 after
    // pages 1 and 2 for worker 0.
    const std::vector<std::pair<long, std::vector<std::string>>> cases = {
        {0, {"", "", ""}},
        {2, {Origin(0), Origin(1), ""}},
        {5, {Origin(0) + p, Origin(1) + p, Origin(2)}},
        {8, {Origin(0) + p + Page(1) + Page(2), Origin(1) + p, Origin(2) + p}},
    };
    for (const auto& [sends, inputs] : cases) {
        const Split split = SplitText(Job(), ThreeWorkers(), sends);
        EXPECT_TRUE(split.result.stopped) << sends;
        // The sink would accept sends after the one it refused, so equal inputs also prove that
        // none followed.
        EXPECT_EQ(split.sink.inputs, inputs) << sends;
    }
}

}  // namespace
