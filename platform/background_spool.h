// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <thread>

#include "platform/byte_source.h"
#include "platform/run_folder.h"
#include "platform/spool_file.h"

// The job taken off its sender from the moment the run starts, by a thread
// of its own, into a spool file in a private folder, and read back from
// there once a conversion wants it. A starter that ends a program which
// stops reading (the Windows port monitor after the port's "Delay") then
// never sees a stall while the user takes their time over the dialogs or a
// page takes Ghostscript long. Memory stays bounded by one block; the disk
// holds the job, but never its last kRoomKeptFree bytes. Should the disk
// refuse the job, or have no more room than that, the thread stops taking
// it and the reader goes on from the sender directly, losing no byte; once
// the reader is past the copy, its space goes back to the disk.
class BackgroundSpool : public ByteSource {
public:
    // What the copy leaves free on its disk for the conversion: the
    // document information, Ghostscript's own temporary files and, on a
    // small system disk, the PDF. A copy is only a convenience; a
    // conversion that finds the disk full is a lost job.
    static constexpr std::uint64_t kRoomKeptFree = 64 * 1024 * 1024;

    // Starts taking `input` now, into a file of a run folder of its own;
    // nothing when no such file can be made (then read `input` directly).
    // `input` must stay readable for the rest of the process: a sender that
    // neither sends nor ends can hold the thread past the spool's life.
    static std::unique_ptr<BackgroundSpool> Start(ByteSource& input);
    // As Start, into `file`, which a test may make refuse writing.
    BackgroundSpool(ByteSource& input, std::unique_ptr<SpoolFile> file,
                    std::unique_ptr<RunFolder> folder = nullptr);
    BackgroundSpool(const BackgroundSpool&) = delete;
    BackgroundSpool& operator=(const BackgroundSpool&) = delete;
    ~BackgroundSpool() override;

    long Read(char* buffer, std::size_t size) override;
    bool CutOff() const override;

private:
    struct Shared;
    // The thread's work: the sender's blocks into the file until the stream
    // ends, the file refuses one, or the spool is gone.
    static void TakeJob(const std::shared_ptr<Shared>& shared, ByteSource& input);

    // Declared first, so it goes last: the file inside it is closed by then.
    std::unique_ptr<RunFolder> m_folder;
    ByteSource& m_input;
    std::shared_ptr<Shared> m_shared;
    std::thread m_taker;
};
