// SPDX-License-Identifier: AGPL-3.0-or-later
#include "platform/spool_file.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

#include "platform/file_system.h"
#include "platform/posix/unique_fd.h"

namespace {

// Every read and write names its own offset, so no call depends on where an earlier one left the
// file position.
class DescriptorSpoolFile : public SpoolFile {
public:
    explicit DescriptorSpoolFile(UniqueFd fd) : m_fd(std::move(fd)) {}

    // pwrite may take only part of the data: if 4 of 10 bytes go in at offset 100, the loop goes
    // on with 6 at 104. After a failure the earlier parts stay written.
    bool WriteAt(std::uint64_t offset, const char* data, std::size_t size) override {
        while (size > 0) {
            const ssize_t wrote = ::pwrite(m_fd.Get(), data, size, static_cast<off_t>(offset));
            if (wrote < 0 && errno == EINTR) continue;
            if (wrote <= 0) return false;
            data += wrote;
            size -= static_cast<std::size_t>(wrote);
            offset += static_cast<std::uint64_t>(wrote);
        }
        return true;
    }

    // May return fewer bytes than asked; 0 means the end of the file and -1 an error.
    long ReadAt(std::uint64_t offset, char* buffer, std::size_t size) override {
        for (;;) {
            const ssize_t got = ::pread(m_fd.Get(), buffer, size, static_cast<off_t>(offset));
            if (got < 0 && errno == EINTR) continue;
            return static_cast<long>(got);
        }
    }

    std::uint64_t RoomLeft() override {
        struct statvfs volume {};
        // When the volume cannot be asked, the room counts as unlimited rather than as none.
        if (::fstatvfs(m_fd.Get(), &volume) != 0) return std::numeric_limits<std::uint64_t>::max();
        return std::uint64_t{volume.f_bavail} * volume.f_frsize;
    }

    // Only an interrupted call is repeated; any other failure goes unreported.
    void Shrink(std::uint64_t size) override {
        while (::ftruncate(m_fd.Get(), static_cast<off_t>(size)) != 0 && errno == EINTR) {
        }
    }

private:
    UniqueFd m_fd;
};

}  // namespace

std::unique_ptr<SpoolFile> SpoolFile::Create(const std::string& folder) {
    const auto path = CreateUniqueFile(folder, "job-", "");
    if (!path) return nullptr;
    UniqueFd fd(::open(path->c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW));
    // The open descriptor is all the run needs: no name, nothing to find.
    RemoveFile(*path);
    // Checked only after the name is removed, so a failed open leaves no file behind.
    if (!fd.IsValid()) return nullptr;
    return std::make_unique<DescriptorSpoolFile>(std::move(fd));
}
