// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <unistd.h>

#include <cerrno>

#include "platform/byte_source.h"

// Reads an open descriptor that someone else owns, riding out signals.
class FileDescriptorSource : public ByteSource {
public:
    explicit FileDescriptorSource(int fd) : m_fd(fd) {}
    long Read(char* buffer, std::size_t size) override {
        for (;;) {
            const ssize_t got = ::read(m_fd, buffer, size);
            if (got < 0 && errno == EINTR) continue;
            return static_cast<long>(got);
        }
    }

private:
    int m_fd;
};
