// SPDX-License-Identifier: AGPL-3.0-or-later
// The stream between backend and agent: a job arrives whole with its title,
// and a job that stops early is told apart from a short one.
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <thread>

#include "platform/posix/unique_fd.h"
#include "printer/job_stream.h"

namespace {

// An empty `title` means ReadTitle found no job at all. ReadBlock is then never called, so `last`
// keeps its starting 1, a value that is neither the 0 of a finished stream nor the -1 of a broken
// one.
struct Received {
    std::optional<std::string> title;
    std::string job;
    long last = 1;  // what the final ReadBlock returned
};

// Writes with `write` on one end of a socket pair and reads everything on
// the other.
template <typename Write>
Received Transfer(Write write) {
    int fds[2];
    EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    UniqueFd reading(fds[0]);
    // A thread of its own, as a job larger than the socket's buffer would block the writer until
    // somebody reads. The thread owns the writing end, so a stream cut short ends for the reader
    // once `write` returns.
    std::thread writer([&, fd = fds[1]] {
        UniqueFd writing(fd);
        JobStreamWriter stream(writing.Get());
        write(stream, writing.Get());
    });
    Received received;
    JobStreamReader reader(reading.Get());
    received.title = reader.ReadTitle();
    std::string block(kJobBlockSize, '\0');
    // `last` outlives the loop on purpose: it alone tells why the reading stopped.
    while (received.title && (received.last = reader.ReadBlock(block.data())) > 0)
        received.job.append(block.data(), static_cast<std::size_t>(received.last));
    writer.join();
    return received;
}

TEST(JobStream, AJobArrivesWholeWithItsTitle) {
    // The b and e are spelled \x62 and \x65 because a hex escape swallows every hex digit after
    // it.
    const std::string title = "Bericht \xC3\xBC\x62\x65r Gr\xC3\xB6\xC3\x9F\x65\n\t\x01 (x)";
    // Several blocks and 17 bytes more, so the last block is a partial one.
    std::string job(3 * kJobBlockSize + 17, '\0');
    // The values wrap within a byte: at i = 37, 259 becomes 3.
    for (std::size_t i = 0; i < job.size(); ++i) job[i] = static_cast<char>(i * 7);
    const Received received = Transfer([&](JobStreamWriter& stream, int) {
        stream.Begin(title);
        stream.Write(job.substr(0, 5));
        stream.Write(job.substr(5));
        stream.Finish();
    });
    EXPECT_EQ(received.title, title);
    EXPECT_EQ(received.job, job);
    EXPECT_EQ(received.last, 0);
}

TEST(JobStream, AStreamThatStopsBeforeItsEndIsCutShort) {
    struct Case {
        const char* name;
        // The bare descriptor lets a case send bytes that the writer itself would not.
        std::function<void(JobStreamWriter&, int)> write;
        bool hasTitle;
    } cases[] = {
        {"stops between blocks",
         [](JobStreamWriter& s, int) {
             s.Begin("t");
             s.Write("%!PS\n");
         },
         true},
        {"stops inside a block",
         [](JobStreamWriter& s, int fd) {
             s.Begin("t");
             // The length in front announces nine bytes, but only two follow.
             const char partial[] = {0, 0, 0, 9, '%', '!'};
             WriteAll(fd, std::string_view(partial, sizeof partial), Interrupted::GiveUp);
         },
         true},
        {"block longer than allowed",
         [](JobStreamWriter& s, int fd) {
             s.Begin("t");
             // Taken as a length, these four bytes announce 2147483647 bytes.
             WriteAll(fd, std::string_view("\x7f\xff\xff\xff", 4), Interrupted::GiveUp);
         },
         true},
        {"not a job at all",
         [](JobStreamWriter&, int fd) { WriteAll(fd, "GET / HTTP/1.0\r\n", Interrupted::GiveUp); },
         false},
        {"nothing", [](JobStreamWriter&, int) {}, false},
    };
    for (const Case& c : cases) {
        const Received received = Transfer(c.write);
        EXPECT_EQ(received.title.has_value(), c.hasTitle) << c.name;
        if (c.hasTitle) {
            EXPECT_EQ(received.last, -1) << c.name;
        }
    }
}

}  // namespace
