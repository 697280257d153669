// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <cstddef>

// A stream of bytes read in blocks: the print job on standard input, or a
// buffer in tests.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to `size` bytes into `buffer`; 0 at the end, negative on a read
    // error (which the job treats as its end).
    virtual long Read(char* buffer, std::size_t size) = 0;
    // True once the stream has ended without its sender confirming that it
    // was whole: the job was cut off and must not become a PDF.
    virtual bool CutOff() const { return false; }
};
