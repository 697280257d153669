// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/job/job_spool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "convert/job/job_intake.h"
#include "tests/convert/string_source.h"

namespace {

// A spool file in memory that refuses writes past `room` bytes, as a full
// disk does.
class MemorySpoolFile : public SpoolFile {
public:
    explicit MemorySpoolFile(std::size_t room = SIZE_MAX) : m_room(room) {}
    bool WriteAt(std::uint64_t offset, const char* data, std::size_t size) override {
        if (offset + size > m_room) return false;
        if (m_data.size() < offset + size) m_data.resize(offset + size);
        std::memcpy(m_data.data() + offset, data, size);
        return true;
    }
    long ReadAt(std::uint64_t offset, char* buffer, std::size_t size) override {
        if (offset >= m_data.size()) return 0;
        const std::size_t n = std::min<std::size_t>(size, m_data.size() - offset);
        std::memcpy(buffer, m_data.data() + offset, n);
        return static_cast<long>(n);
    }
    std::uint64_t RoomLeft() override { return m_room - m_data.size(); }
    void Shrink(std::uint64_t size) override {
        m_data.resize(std::min<std::size_t>(m_data.size(), size));
    }

private:
    std::size_t m_room;
    std::string m_data;
};

std::string ReadAll(JobReader& reader, std::size_t limit = SIZE_MAX) {
    std::string text;
    char buffer[1000];
    while (text.size() < limit) {
        const int read = reader.GsStdinRead(buffer, sizeof buffer);
        if (read <= 0) break;
        text.append(buffer, static_cast<std::size_t>(read));
    }
    return text;
}

std::string Job() {
    std::string job = "%!PS-Adobe-3.0\n%%Title: Отчёты 2026\n%%Pages: 8000\n%%EndComments\n";
    for (int page = 1; page <= 8000; ++page)
        job += "%%Page: " + std::to_string(page) + " " + std::to_string(page) +
               "\n(José) show showpage\n";
    return job + "%%EOF\n";
}

// The split read half of the job (more than one block of the file); the
// second pass gets all of it, the kept part from the file, the rest from
// the sender, and counts its pages.
TEST(JobSpool, ReplaysWhatWasReadThenTheRest) {
    const std::string job = Job();
    StringSource source(job, 333);
    JobIntake intake(source);
    intake.Prefetch();
    JobSpool spool(intake, std::make_unique<MemorySpoolFile>());
    ReadAll(spool, job.size() / 2);
    ASSERT_TRUE(spool.Whole());

    JobSpool::Replay again(spool);
    EXPECT_EQ(ReadAll(again), job);
    EXPECT_EQ(again.PagesPassed(), 8000);
}

TEST(JobSpool, AFileThatRefusesPartOfTheJobIsNotWhole) {
    const std::string job = Job();
    StringSource source(job);
    JobIntake intake(source);
    intake.Prefetch();
    JobSpool spool(intake, std::make_unique<MemorySpoolFile>(job.size() / 3));
    EXPECT_EQ(ReadAll(spool), job);  // the split still gets the whole job
    EXPECT_FALSE(spool.Whole());
}

}  // namespace
