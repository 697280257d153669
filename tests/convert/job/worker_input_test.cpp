// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/job/worker_input.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

// Drives a WorkerInput as a ring between two sides: a dealer puts bytes in with Take, and a reader
// gets them out with GsStdinRead. Both share a WorkerSignals, whose mutex is held here around
// Take, Close, Wake and the fill checks but not around GsStdinRead. The parameterized test sends a
// long byte pattern through rings of several sizes, with Deal on the test thread and ReadAll on a
// second one. The other tests each fix one rule: when more input is wanted, how a stop or an ended
// reader behaves, and when a page counts as finished.
std::string Bytes(std::size_t count) {
    std::string bytes;
    // The term at / 251 keeps the pattern from repeating after 256 bytes: byte 0 is 0 but byte 256
    // is 1, so a block that is lost or swapped shows.
    for (std::size_t at = 0; at < count; ++at)
        bytes += static_cast<char>((at * 7919 + at / 251) % 256);
    return bytes;
}

// Writes `bytes` in pieces of `piece` as the dealer does: whatever fits, then
// a wait until the reader signals. False when no signal came for so long
// that the reader must have failed to give one: it drains the ring in far
// less.
bool Deal(WorkerSignals& signals, WorkerInput& input, std::string_view bytes, std::size_t piece) {
    std::unique_lock lock(signals.mutex);
    while (!bytes.empty()) {
        std::string_view next = bytes.substr(0, piece);
        // Take may accept less than it is offered, so the rest of the piece is offered again after
        // a wait. A wakeup without cause does no harm: it costs one more try.
        while (!next.empty()) {
            const std::size_t taken = input.Take(next);
            next.remove_prefix(taken);
            bytes.remove_prefix(taken);
            if (next.empty()) break;
            signals.dealerWaiting = true;
            const bool woken = signals.changed.wait_for(lock, std::chrono::seconds(5)) ==
                               std::cv_status::no_timeout;
            signals.dealerWaiting = false;
            if (!woken) {
                // The reader would otherwise wait on for bytes, and the caller's join would not
                // return.
                input.Close();
                return false;
            }
        }
    }
    input.Close();
    return true;
}

std::string ReadAll(WorkerInput& input, int length) {
    std::string read;
    std::string buffer(static_cast<std::size_t>(length), '\0');
    for (;;) {
        const int got = input.GsStdinRead(buffer.data(), length);
        // Zero is the end after Close, a negative value a stop; both end the loop.
        if (got <= 0) return read;
        read.append(buffer.data(), static_cast<std::size_t>(got));
    }
}

struct RingCase {
    const char* name;
    std::size_t capacity;
    std::size_t writePiece;
    int readLength;
};

class WorkerInputRing : public ::testing::TestWithParam<RingCase> {};

TEST_P(WorkerInputRing, TheReaderGetsEveryByteInOrderWhateverTheSizes) {
    const RingCase& c = GetParam();
    WorkerSignals signals;
    WorkerInput input(signals, c.capacity);
    // The length is no multiple of 13, 64, 100 or 65536, so in those rings the job ends partway
    // through a round.
    const std::string job = Bytes(100'003);

    std::string read;
    // The reader needs its own thread because Deal blocks while the ring is full. The captured
    // string may be looked at only after the join.
    std::thread reader([&] { read = ReadAll(input, c.readLength); });
    const bool dealt = Deal(signals, input, job, c.writePiece);
    reader.join();

    EXPECT_TRUE(dealt) << "the reader never woke the waiting dealer";
    EXPECT_EQ(read.size(), job.size());
    EXPECT_TRUE(read == job) << "bytes were lost, doubled or reordered at the ring's seam";
}

INSTANTIATE_TEST_SUITE_P(Sizes, WorkerInputRing,
                         ::testing::Values(RingCase{"PiecesAcrossTheSeam", 13, 5, 3},
                                           RingCase{"ReadsLargerThanTheRing", 64, 40, 1000},
                                           RingCase{"PiecesLargerThanTheRing", 100, 4096, 37},
                                           RingCase{"OneByteRing", 1, 3, 2},
                                           RingCase{"LargeRing", 65536, 1000, 4096}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WorkerInput, ADealerWaitsUntilTheInputRunsDownToAQuarter) {
    WorkerSignals signals;
    WorkerInput input(signals, 16);
    {
        const std::lock_guard guard(signals.mutex);
        // Of 20 bytes offered, the 16 that fit are taken.
        EXPECT_EQ(input.Take(std::string(20, 'x')), 16u);
        EXPECT_FALSE(input.RunningLow());
    }
    char buffer[16];
    EXPECT_EQ(input.GsStdinRead(buffer, 11), 11);
    {
        const std::lock_guard guard(signals.mutex);
        EXPECT_FALSE(input.RunningLow()) << "5 of 16 bytes still wait";
    }
    EXPECT_EQ(input.GsStdinRead(buffer, 1), 1);
    const std::lock_guard guard(signals.mutex);
    // A quarter of 16 is 4: with 5 bytes left the input is not yet low, with 4 it is.
    EXPECT_TRUE(input.RunningLow());
    EXPECT_EQ(input.Waiting(), 4u);
}

TEST(WorkerInput, AStopEndsAReaderThatWaitsForBytes) {
    WorkerSignals signals;
    WorkerInput input(signals, 64);
    int got = 0;
    std::thread reader([&] {
        char buffer[8];
        got = input.GsStdinRead(buffer, 8);
    });
    {
        const std::lock_guard guard(signals.mutex);
        // The flag is set under the mutex, so the result is the same whether the reader is already
        // waiting or has yet to start.
        signals.stopping = true;
        input.Wake();
    }
    reader.join();
    EXPECT_LT(got, 0);
}

TEST(WorkerInput, BytesForAnEndedReaderAreDroppedNotHeld) {
    WorkerSignals signals;
    WorkerInput input(signals, 8);
    const std::lock_guard guard(signals.mutex);
    input.ReaderEnded();
    // All 100 bytes count as taken though the ring holds 8, so a dealer looping like Deal never
    // waits for a reader that is gone.
    EXPECT_EQ(input.Take(std::string(100, 'x')), 100u);
    EXPECT_EQ(input.Waiting(), 0u);
    EXPECT_TRUE(input.RunningLow());
}

// An instance's input hands over whole blocks, so the next page's marker
// arrives with the page before it: that page still counts as running until
// Ghostscript asks for more, and every page counts once the input ends.
TEST(WorkerInput, APageCountsAsFinishedOnlyOnceGhostscriptAsksForMore) {
    WorkerSignals signals;
    WorkerInput input(signals, 4096);
    char buffer[4096];
    {
        const std::lock_guard lock(signals.mutex);
        const std::string pages = "%%Page: 1 1\nshowpage\n%%Page: 2 2\n{} loop\n%%Page: 3 3\n";
        ASSERT_EQ(input.Take(pages), pages.size());
    }
    ASSERT_GT(input.GsStdinRead(buffer, sizeof buffer), 0);
    EXPECT_EQ(input.PagesPassed(), 3);
    EXPECT_EQ(input.PagesFinished(), 0);
    {
        const std::lock_guard lock(signals.mutex);
        ASSERT_EQ(input.Take("showpage\n"), 9u);
    }
    ASSERT_GT(input.GsStdinRead(buffer, sizeof buffer), 0);
    // This second read shows that the first block has been run. Pages 1 and 2 are done, as later
    // markers followed them; page 3 stays open until the read that finds the end.
    EXPECT_EQ(input.PagesFinished(), 2);
    {
        const std::lock_guard lock(signals.mutex);
        input.Close();
    }
    EXPECT_EQ(input.GsStdinRead(buffer, sizeof buffer), 0);
    EXPECT_EQ(input.PagesFinished(), 3);
}

}  // namespace
