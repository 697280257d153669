// SPDX-License-Identifier: AGPL-3.0-or-later
#include "printer/job_stream.h"

#include <arpa/inet.h>
#include <unistd.h>

#include <cstdint>

namespace {

// Writes and reads a print job as a framed stream, in which the title and each block follow their
// own length and a length of zero ends the job. Lengths are four bytes in network order. The
// writer needs Begin, then Write as often as there is data, then Finish; the reader needs
// ReadTitle once, then ReadBlock until it returns 0 or -1. Neither class keeps anything but the
// descriptor, which it does not close, so the file position alone tells where in the stream it
// stands.
constexpr std::string_view kGreeting = "SCRIVANTO-JOB 1\n";
// Longer than any title an application sends, short enough to refuse junk.
constexpr std::uint32_t kMaxTitle = 64 * 1024;

bool ReadFully(int fd, char* buffer, std::size_t size) {
    // One read may return fewer bytes than asked for, so this goes on until all have come. A size
    // of 0, as for an empty title, succeeds without reading.
    while (size > 0) {
        const ssize_t got = ::read(fd, buffer, size);
        if (got <= 0) return false;
        buffer += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

std::optional<std::uint32_t> ReadLength(int fd) {
    std::uint32_t length = 0;
    if (!ReadFully(fd, reinterpret_cast<char*>(&length), sizeof length)) return std::nullopt;
    return ntohl(length);
}

bool WriteLength(int fd, std::size_t length) {
    const std::uint32_t word = htonl(static_cast<std::uint32_t>(length));
    return WriteAll(fd, std::string_view(reinterpret_cast<const char*>(&word), sizeof word),
                    Interrupted::GiveUp);
}

}  // namespace

bool JobStreamWriter::Begin(std::string_view title) {
    // ReadTitle refuses the whole job when the title is over this limit, so a longer one is cut
    // here.
    if (title.size() > kMaxTitle) title = title.substr(0, kMaxTitle);
    return WriteAll(m_fd, kGreeting, Interrupted::GiveUp) && WriteLength(m_fd, title.size()) &&
           WriteAll(m_fd, title, Interrupted::GiveUp);
}

bool JobStreamWriter::Write(std::string_view data) {
    // Empty data writes nothing, because a block of length 0 would end the job. 150000 bytes
    // become blocks of 65536, 65536 and 18928.
    while (!data.empty()) {
        const std::string_view block = data.substr(0, kJobBlockSize);
        if (!WriteBlock(block)) return false;
        data.remove_prefix(block.size());
    }
    return true;
}

bool JobStreamWriter::Finish() {
    return WriteLength(m_fd, 0);
}

bool JobStreamWriter::WriteBlock(std::string_view data) {
    return WriteLength(m_fd, data.size()) && WriteAll(m_fd, data, Interrupted::GiveUp);
}

std::optional<std::string> JobStreamReader::ReadTitle() {
    std::string greeting(kGreeting.size(), '\0');
    if (!ReadFully(m_fd, greeting.data(), greeting.size()) || greeting != kGreeting)
        return std::nullopt;
    const auto length = ReadLength(m_fd);
    if (!length || *length > kMaxTitle) return std::nullopt;
    std::string title(*length, '\0');
    if (!ReadFully(m_fd, title.data(), title.size())) return std::nullopt;
    return title;
}

long JobStreamReader::ReadBlock(char* buffer) {
    const auto length = ReadLength(m_fd);
    // The length comes from the stream and must be checked before it is used: the caller's buffer
    // holds only kJobBlockSize bytes.
    if (!length || *length > kJobBlockSize) return -1;
    if (*length == 0) return 0;
    return ReadFully(m_fd, buffer, *length) ? static_cast<long>(*length) : -1;
}
