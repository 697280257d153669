// SPDX-License-Identifier: AGPL-3.0-or-later
#include "platform/win32/file_handle.h"

#include <algorithm>

#include "platform/wide_text.h"

// Takes UTF-8 paths to the wide Win32 file calls and writes byte runs in full. The UniqueFile
// returned here owns the handle; WriteAll only borrows one, which must be open for writing.
UniqueFile OpenFileHandle(const std::string& path, DWORD access, DWORD share, DWORD disposition,
                          DWORD flags) {
    return UniqueFile(CreateFileW(WideFromUtf8(path).c_str(), access, share, nullptr, disposition,
                                  flags, nullptr));
}

bool WriteAll(HANDLE file, std::string_view data) {
    while (!data.empty()) {
        // WriteFile counts in a DWORD, so 2.5 GiB goes out in at least three blocks.
        const DWORD block = static_cast<DWORD>(std::min<std::size_t>(data.size(), 1u << 30));
        DWORD written = 0;
        // A success that wrote nothing would otherwise repeat forever.
        if (!WriteFile(file, data.data(), block, &written, nullptr) || written == 0) return false;
        data.remove_prefix(written);
    }
    return true;
}

DWORD AttributesOf(const std::string& path) {
    return GetFileAttributesW(WideFromUtf8(path).c_str());
}
