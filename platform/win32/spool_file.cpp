// SPDX-License-Identifier: AGPL-3.0-or-later
#include "platform/spool_file.h"

#include <algorithm>
#include <limits>

#include "platform/file_system.h"
#include "platform/wide_text.h"
#include "platform/win32/file_handle.h"

namespace {

// An offset of its own on every call: the writing thread and the reading
// thread share the handle but never its file pointer.
OVERLAPPED At(std::uint64_t offset) {
    OVERLAPPED place{};
    place.Offset = static_cast<DWORD>(offset);
    place.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return place;
}

DWORD Block(std::size_t size) {
    return static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
}

class HandleSpoolFile : public SpoolFile {
public:
    HandleSpoolFile(UniqueFile file, std::wstring folder)
        : m_file(std::move(file)), m_folder(std::move(folder)) {}

    bool WriteAt(std::uint64_t offset, const char* data, std::size_t size) override {
        while (size > 0) {
            OVERLAPPED place = At(offset);
            DWORD wrote = 0;
            if (!WriteFile(m_file.Get(), data, Block(size), &wrote, &place) || wrote == 0)
                return false;
            data += wrote;
            size -= wrote;
            offset += wrote;
        }
        return true;
    }

    long ReadAt(std::uint64_t offset, char* buffer, std::size_t size) override {
        OVERLAPPED place = At(offset);
        DWORD got = 0;
        if (ReadFile(m_file.Get(), buffer, Block(size), &got, &place))
            return static_cast<long>(got);
        return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
    }

    std::uint64_t RoomLeft() override {
        ULARGE_INTEGER available{};
        if (!GetDiskFreeSpaceExW(m_folder.c_str(), &available, nullptr, nullptr))
            return std::numeric_limits<std::uint64_t>::max();
        return available.QuadPart;
    }

    // By the handle's own information, so no file pointer is shared.
    void Shrink(std::uint64_t size) override {
        FILE_END_OF_FILE_INFO end{};
        end.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
        SetFileInformationByHandle(m_file.Get(), FileEndOfFileInfo, &end, sizeof end);
    }

private:
    UniqueFile m_file;
    std::wstring m_folder;  // whose volume holds the file
};

}  // namespace

std::unique_ptr<SpoolFile> SpoolFile::Create(const std::string& folder) {
    const auto path = CreateUniqueFile(folder, "job-", "");
    if (!path) return nullptr;
    // Deleted when the last handle closes, so a run that is killed leaves
    // no copy of the job behind; deletion may be asked for meanwhile, as a
    // cancel's cleanup does.
    UniqueFile file =
        OpenFileHandle(*path, GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_DELETE,
                       OPEN_EXISTING, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE);
    if (!file) {
        RemoveFile(*path);
        return nullptr;
    }
    return std::make_unique<HandleSpoolFile>(std::move(file), WideFromUtf8(folder));
}
