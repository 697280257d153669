// SPDX-License-Identifier: AGPL-3.0-or-later
#include "platform/background_spool.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/end_marked_source.h"
#include "platform/posix/file_descriptor_source.h"
#include "platform/posix/file_io.h"
#include "platform/posix/unique_fd.h"
#include "tests/support/test_environment.h"

namespace {

// Far more than a pipe holds, so a sender that nobody reads would block.
constexpr std::size_t kJobSize = 3 * 1024 * 1024 + 517;

std::string JobBytes() {
    std::string job(kJobSize, '\0');
    unsigned value = 12345;
    for (char& byte : job) {
        value = value * 1103515245u + 12345u;
        byte = static_cast<char>(value >> 16);
    }
    return job;
}

struct Pipe {
    Pipe() {
        int ends[2];
        if (::pipe(ends) == 0) {
            readEnd = UniqueFd(ends[0]);
            writeEnd = UniqueFd(ends[1]);
        }
    }
    UniqueFd readEnd;
    UniqueFd writeEnd;
};

std::string ReadAll(ByteSource& source) {
    std::string all;
    std::vector<char> block(7777);
    for (long got; (got = source.Read(block.data(), block.size())) > 0;)
        all.append(block.data(), static_cast<std::size_t>(got));
    return all;
}

// The job as it came, compared without printing megabytes on a mismatch.
testing::AssertionResult ArrivesWhole(ByteSource& source, const std::string& job) {
    const std::string got = ReadAll(source);
    if (got == job) return testing::AssertionSuccess();
    const auto differ = std::mismatch(got.begin(), got.end(), job.begin(), job.end());
    return testing::AssertionFailure()
           << got.size() << " bytes of " << job.size()
           << " arrived; the first difference is at byte " << (differ.first - got.begin());
}

// What a spool file did with its disk, read after the spool has gone.
struct DiskUse {
    std::uint64_t largest = 0;  // the most the file ever held
    std::uint64_t held = 0;     // what it holds now
};

// A spool file that takes `room` bytes and then refuses, as a full disk
// does. It tells the spool of that room, or, as a disk that another program
// fills meanwhile, claims plenty.
class FillingSpoolFile : public SpoolFile {
public:
    FillingSpoolFile(std::unique_ptr<SpoolFile> real, std::uint64_t room,
                     std::shared_ptr<DiskUse> use = std::make_shared<DiskUse>(),
                     bool toldOfRoom = false)
        : m_real(std::move(real)), m_room(room), m_use(std::move(use)), m_toldOfRoom(toldOfRoom) {}
    bool WriteAt(std::uint64_t offset, const char* data, std::size_t size) override {
        if (offset + size > m_room) return false;
        if (!m_real->WriteAt(offset, data, size)) return false;
        m_use->held = std::max(m_use->held, offset + size);
        m_use->largest = std::max(m_use->largest, m_use->held);
        return true;
    }
    long ReadAt(std::uint64_t offset, char* buffer, std::size_t size) override {
        return m_real->ReadAt(offset, buffer, size);
    }
    std::uint64_t RoomLeft() override {
        return m_toldOfRoom ? m_room - m_use->held : std::numeric_limits<std::uint64_t>::max();
    }
    void Shrink(std::uint64_t size) override {
        m_real->Shrink(size);
        m_use->held = std::min(m_use->held, size);
    }

private:
    std::unique_ptr<SpoolFile> m_real;
    std::uint64_t m_room;
    std::shared_ptr<DiskUse> m_use;
    bool m_toldOfRoom;
};

class BackgroundSpoolTest : public testing::Test {
protected:
    TempFolder m_temp;
    ScopedProcessVariable m_tmpdir{"TMPDIR", m_temp.path()};

    std::vector<std::string> LeftInTemp() const {
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_temp.path()))
            if (!entry.is_directory()) left.push_back(entry.path().string());
        return left;
    }
};

// The sender hands over the whole job and closes before anyone reads a
// byte of it (the user is still in the dialog): the write would block on
// the full pipe were the job not taken in the background.
TEST_F(BackgroundSpoolTest, SenderFinishesBeforeAnyReadAndEveryByteArrives) {
    Pipe pipe;
    FileDescriptorSource sender(pipe.readEnd.Get());
    const std::unique_ptr<BackgroundSpool> spool = BackgroundSpool::Start(sender);
    ASSERT_NE(spool, nullptr);
    const std::string job = JobBytes();
    ASSERT_TRUE(WriteAll(pipe.writeEnd.Get(), job));
    pipe.writeEnd.Close();
    EXPECT_TRUE(ArrivesWhole(*spool, job));
    EXPECT_FALSE(spool->CutOff());
}

// Sends the job through a spool whose file is a FillingSpoolFile of these
// arguments, while the reader takes all of it.
testing::AssertionResult ArrivesWholeThrough(
    std::uint64_t room, std::shared_ptr<DiskUse> use = std::make_shared<DiskUse>(),
    bool toldOfRoom = false) {
    Pipe pipe;
    FileDescriptorSource sender(pipe.readEnd.Get());
    const std::unique_ptr<RunFolder> folder = RunFolder::Create();
    if (!folder) return testing::AssertionFailure() << "no run folder";
    BackgroundSpool spool(sender, std::make_unique<FillingSpoolFile>(
                                      SpoolFile::Create(folder->path()), room, use, toldOfRoom));
    const std::string job = JobBytes();
    std::thread writer([&] {
        WriteAll(pipe.writeEnd.Get(), job);
        pipe.writeEnd.Close();
    });
    testing::AssertionResult arrived = ArrivesWhole(spool, job);
    writer.join();
    return arrived;
}

// A disk that fills up part-way loses nothing: the rest comes from the
// sender directly.
TEST_F(BackgroundSpoolTest, FullDiskHandsOverTheRestFromTheSender) {
    for (const std::uint64_t room : {std::uint64_t{0}, std::uint64_t{100000}}) {
        SCOPED_TRACE(room);
        EXPECT_TRUE(ArrivesWholeThrough(room));
    }
}

// A 29 MB job on a 2 MB temporary folder filled it, and the conversion then
// found no room for its document information: the job was lost. The copy
// now leaves the conversion its room, and once the reader is past a copy
// that had to stop, that copy's room goes back too.
TEST_F(BackgroundSpoolTest, CopyLeavesTheConversionItsRoomAndGivesBackAStoppedCopy) {
    constexpr std::uint64_t kMiB = 1024 * 1024;
    struct Case {
        const char* name;
        std::uint64_t room;
        bool toldOfRoom;
        std::uint64_t mostHeld;  // at any time, so the disk keeps kRoomKeptFree
    };
    const Case cases[] = {
        {"a small disk: no copy at all", 2 * kMiB, true, 0},
        {"room for part of the job beside the conversion's", BackgroundSpool::kRoomKeptFree + kMiB,
         true, kMiB},
        {"a disk that another program fills", 100000, false, 100000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto use = std::make_shared<DiskUse>();
        EXPECT_TRUE(ArrivesWholeThrough(c.room, use, c.toldOfRoom));
        EXPECT_LE(use->largest, c.mostHeld);
        EXPECT_EQ(use->held, 0u) << "the stopped copy still holds its room";
    }
}

// The sender's confirmation of a whole job survives the spool.
TEST_F(BackgroundSpoolTest, CutOffJobStaysCutOff) {
    for (const bool marked : {true, false}) {
        SCOPED_TRACE(marked);
        Pipe job;
        Pipe mark;
        FileDescriptorSource jobSource(job.readEnd.Get());
        FileDescriptorSource markSource(mark.readEnd.Get());
        EndMarkedSource input(jobSource, markSource);
        const std::unique_ptr<BackgroundSpool> spool = BackgroundSpool::Start(input);
        ASSERT_NE(spool, nullptr);
        ASSERT_TRUE(WriteAll(job.writeEnd.Get(), "%!PS\nshowpage\n"));
        job.writeEnd.Close();
        if (marked) {
            ASSERT_TRUE(WriteAll(mark.writeEnd.Get(), "\n"));
        }
        mark.writeEnd.Close();
        EXPECT_EQ(ReadAll(*spool), "%!PS\nshowpage\n");
        EXPECT_EQ(spool->CutOff(), !marked);
    }
}

// A run that ends while its sender neither sends nor ends (the user
// cancelled a job still on its way) is not held by the sender, and leaves
// no copy of the job behind.
TEST_F(BackgroundSpoolTest, RunEndsWhileTheSenderIsSilentAndLeavesNoCopy) {
    Pipe pipe;
    // Never freed, nor its descriptor closed: the thread may read them after
    // the spool has gone, as it reads standard input in the program.
    auto* sender = new FileDescriptorSource(pipe.readEnd.Get());
    {
        const std::unique_ptr<BackgroundSpool> spool = BackgroundSpool::Start(*sender);
        ASSERT_NE(spool, nullptr);
        ASSERT_TRUE(WriteAll(pipe.writeEnd.Get(), "%!PS\n%%Title: José's Отчёты 2026\n"));
        char head[5];
        EXPECT_EQ(spool->Read(head, sizeof head), 5);
    }
    EXPECT_EQ(LeftInTemp(), std::vector<std::string>{});
    // The last block reaches a thread that finds its spool gone.
    EXPECT_TRUE(WriteAll(pipe.writeEnd.Get(), "showpage\n"));
    pipe.writeEnd.Close();
    pipe.readEnd.Release();
}

}  // namespace
