// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/byte_source.h"

// A job held in memory, handed out in chunks of at most `chunk` bytes the
// way a pipe hands out what it has.
class StringSource : public ByteSource {
public:
    explicit StringSource(std::string data, std::size_t chunk = 1 << 20)
        : m_data(std::move(data)), m_chunk(chunk) {}
    long Read(char* buffer, std::size_t size) override {
        const std::size_t n = std::min({size, m_chunk, m_data.size() - m_pos});
        std::memcpy(buffer, m_data.data() + m_pos, n);
        m_pos += n;
        ++m_reads;
        return static_cast<long>(n);
    }
    int reads() const { return m_reads; }
    std::size_t position() const { return m_pos; }

private:
    std::string m_data;
    std::size_t m_chunk;
    std::size_t m_pos = 0;
    int m_reads = 0;
};
