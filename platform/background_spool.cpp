// SPDX-License-Identifier: AGPL-3.0-or-later
#include "platform/background_spool.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kBlockSize = 64 * 1024;

// Writes the block only where the disk keeps its room for the conversion
// after it.
bool Keep(SpoolFile& file, std::uint64_t offset, const char* data, std::size_t size) {
    const std::uint64_t room = file.RoomLeft();
    if (room < size || room - size < BackgroundSpool::kRoomKeptFree) return false;
    return file.WriteAt(offset, data, size);
}

}  // namespace

// What the taking thread and the reader share; the thread keeps it alive
// should it outlive the spool.
struct BackgroundSpool::Shared {
    explicit Shared(std::unique_ptr<SpoolFile> spoolFile) : file(std::move(spoolFile)) {}

    std::mutex mutex;
    std::condition_variable changed;
    std::unique_ptr<SpoolFile> file;  // none once the spool is gone
    std::uint64_t stored = 0;         // the job's bytes in the file so far
    bool ended = false;               // the sender's stream ended, with `endValue`
    long endValue = 0;
    bool cutOff = false;
    // The file took no more: the block it refused comes next, then the
    // sender itself, which the thread no longer reads.
    bool fileRefused = false;
    std::string refused;

    // The reader's own place, touched by the reader alone.
    std::uint64_t readFrom = 0;
    std::size_t refusedFrom = 0;
    bool copyGivenBack = false;  // after a refusal, once the reader passed the copy
};

BackgroundSpool::BackgroundSpool(ByteSource& input, std::unique_ptr<SpoolFile> file,
                                 std::unique_ptr<RunFolder> folder)
    : m_folder(std::move(folder)),
      m_input(input),
      m_shared(std::make_shared<Shared>(std::move(file))),
      m_taker([shared = m_shared, &input] { TakeJob(shared, input); }) {}

std::unique_ptr<BackgroundSpool> BackgroundSpool::Start(ByteSource& input) {
    std::unique_ptr<RunFolder> folder = RunFolder::Create();
    if (!folder) return nullptr;
    std::unique_ptr<SpoolFile> file = SpoolFile::Create(folder->path());
    if (!file) return nullptr;
    return std::make_unique<BackgroundSpool>(input, std::move(file), std::move(folder));
}

BackgroundSpool::~BackgroundSpool() {
    bool takerDone;
    {
        const std::lock_guard<std::mutex> lock(m_shared->mutex);
        m_shared->file.reset();
        takerDone = m_shared->ended || m_shared->fileRefused;
    }
    // A thread still waiting on the sender stops at its next block; nothing
    // of the run waits for that.
    if (takerDone) {
        m_taker.join();
    } else {
        m_taker.detach();
    }
}

long BackgroundSpool::Read(char* buffer, std::size_t size) {
    Shared& s = *m_shared;
    std::unique_lock<std::mutex> lock(s.mutex);
    s.changed.wait(lock, [&] { return s.readFrom < s.stored || s.ended || s.fileRefused; });
    if (s.readFrom < s.stored) {
        const std::size_t take =
            static_cast<std::size_t>(std::min<std::uint64_t>(size, s.stored - s.readFrom));
        // The thread writes past this part meanwhile; the file is only
        // closed by this object's end.
        lock.unlock();
        const long got = s.file->ReadAt(s.readFrom, buffer, take);
        if (got <= 0) return -1;
        s.readFrom += static_cast<std::uint64_t>(got);
        return got;
    }
    if (s.ended) return s.endValue;
    if (!s.copyGivenBack) {
        // Nothing in the file is read again: its room goes to the conversion.
        s.file->Shrink(0);
        s.copyGivenBack = true;
    }
    if (s.refusedFrom < s.refused.size()) {
        const std::size_t take = std::min(size, s.refused.size() - s.refusedFrom);
        std::memcpy(buffer, s.refused.data() + s.refusedFrom, take);
        s.refusedFrom += take;
        return static_cast<long>(take);
    }
    lock.unlock();
    return m_input.Read(buffer, size);
}

bool BackgroundSpool::CutOff() const {
    const std::lock_guard<std::mutex> lock(m_shared->mutex);
    return m_shared->fileRefused ? m_input.CutOff() : m_shared->cutOff;
}

void BackgroundSpool::TakeJob(const std::shared_ptr<Shared>& shared, ByteSource& input) {
    std::vector<char> block(kBlockSize);
    for (;;) {
        const long got = input.Read(block.data(), block.size());
        const std::lock_guard<std::mutex> lock(shared->mutex);
        if (!shared->file) return;
        if (got <= 0) {
            shared->ended = true;
            shared->endValue = got;
            shared->cutOff = input.CutOff();
        } else if (Keep(*shared->file, shared->stored, block.data(),
                        static_cast<std::size_t>(got))) {
            shared->stored += static_cast<std::uint64_t>(got);
        } else {
            // A write the disk refused may have taken part of its room.
            shared->file->Shrink(shared->stored);
            shared->fileRefused = true;
            shared->refused.assign(block.data(), static_cast<std::size_t>(got));
        }
        shared->changed.notify_all();
        if (shared->ended || shared->fileRefused) return;
    }
}
