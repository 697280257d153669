// SPDX-License-Identifier: AGPL-3.0-or-later
#include "platform/standard_input.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>

namespace {

// Read in binary: text mode would turn CR LF into LF and end the job at the
// first byte 26.
class BinaryStandardInput : public ByteSource {
public:
    BinaryStandardInput() { _setmode(_fileno(stdin), _O_BINARY); }
    long Read(char* buffer, std::size_t size) override {
        const unsigned block = static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30));
        return _read(_fileno(stdin), buffer, block);
    }
};

}  // namespace

ByteSource& StandardInputSource() {
    static BinaryStandardInput source;
    return source;
}

// A job arrives through a pipe or a file; a console, the null device (a
// character device too) or no handle at all carry none.
bool StandardInputHoldsJob() {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    if (input == nullptr || input == INVALID_HANDLE_VALUE) return false;
    const DWORD type = GetFileType(input);
    return type == FILE_TYPE_PIPE || type == FILE_TYPE_DISK;
}
