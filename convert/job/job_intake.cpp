// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/job/job_intake.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

// Hands the job to Ghostscript from two buffers: the head that Prefetch fills, then 64 KB blocks
// refilled on demand. Prefetch has to run before the first GsStdinRead, because the title text,
// the page count and the DSC check look only at the head. Bytes pass through the comment watch as
// they are handed over, so page counts follow delivery and not the read-ahead.
constexpr char kPagesComment[] = "%%Pages:";

}  // namespace

// Meant to be called once: a second call would overwrite the head with later bytes of the job.
int JobIntake::Prefetch() {
    // Fill the head completely unless the job ends first: a pipe hands over
    // what it has, so one read may return less than the job still holds.
    m_headLength = 0;
    while (m_headLength < kHeadSize) {
        const long got = m_input.Read(m_head.data() + m_headLength, kHeadSize - m_headLength);
        if (got <= 0) break;
        m_headLength += static_cast<int>(got);
    }
    return m_headLength;
}

std::string JobIntake::HeadText() const {
    const char* begin = m_head.data();
    const char* zero = static_cast<const char*>(std::memchr(begin, '\0', m_headLength));
    return std::string(begin, zero ? zero : begin + m_headLength);
}

bool JobIntake::RefillStream() {
    // Once a read has brought nothing, the source is not asked again, and the watch is told of the
    // end just once.
    if (m_streamEnded) return false;
    const long got = m_input.Read(m_block.data(), m_block.size());
    if (got <= 0) {
        m_streamEnded = true;
        m_comments.Finish();
        return false;
    }
    m_blockPos = 0;
    m_blockLength = static_cast<std::size_t>(got);
    return true;
}

// False until GsStdinRead has run into the end of the stream, so the answer counts only after the
// run.
bool JobIntake::EndedWithoutEndMark() const {
    const std::string_view dscStart = "%!PS-Adobe-";
    const bool dsc = std::string_view(m_head.data(), static_cast<std::size_t>(m_headLength))
                         .starts_with(dscStart);
    return dsc && m_streamEnded && !m_comments.EndMarkReached();
}

int JobIntake::GsStdinRead(char* buffer, int length) {
    if (length <= 0) return 0;
    int placed = 0;
    while (placed < length) {
        const char* from;
        std::size_t available;
        if (m_headPos < m_headLength) {
            from = m_head.data() + m_headPos;
            available = static_cast<std::size_t>(m_headLength - m_headPos);
        } else {
            // Leaving here returns what was already placed, or 0 when there was nothing, which
            // tells the reader that the input is over.
            if (m_blockPos == m_blockLength && !RefillStream()) break;
            from = m_block.data() + m_blockPos;
            available = m_blockLength - m_blockPos;
        }
        std::size_t take = std::min(available, static_cast<std::size_t>(length - placed));
        const void* lineFeed = std::memchr(from, '\n', take);
        // The line feed itself is included: from "ab\ncd" with room for 100 bytes, 3 are taken and
        // "cd" waits for the next call.
        if (lineFeed) take = static_cast<const char*>(lineFeed) - from + 1;
        std::memcpy(buffer + placed, from, take);
        m_comments.Feed({from, take});
        placed += static_cast<int>(take);
        // m_headPos has not moved since the source was picked, so this test advances the same
        // buffer the bytes came from.
        if (m_headPos < m_headLength) {
            m_headPos += static_cast<int>(take);
        } else {
            m_blockPos += take;
        }
        if (lineFeed) break;
    }
    return placed;
}

int JobIntake::PagesAnnounced() const {
    const std::string head = HeadText();
    for (std::size_t at = head.find(kPagesComment); at != std::string::npos;
         at = head.find(kPagesComment, at + 1)) {
        if (at != 0 && head[at - 1] != '\n' && head[at - 1] != '\r') continue;
        const long pages = std::strtol(head.c_str() + at + sizeof kPagesComment - 1, nullptr, 10);
        // "(atend)" parses as 0 and the search goes on; the upper bound keeps the value within an
        // int.
        if (pages > 0 && pages < 1000000000) return static_cast<int>(pages);
    }
    return 0;
}
