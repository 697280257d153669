// SPDX-License-Identifier: AGPL-3.0-or-later
#include "platform/run_folder.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "platform/file_system.h"
#include "platform/posix/unique_fd.h"

namespace {

constexpr std::string_view kRunPrefix = "run-";

// The user's own area in the shared temporary folder. Anyone may create a
// name there first, so it is used only when it is a real folder of this
// user's that nobody else may enter.
std::string PrivateArea() {
    const std::string area = TemporaryFolder() + "scrivanto-" + std::to_string(::geteuid());
    ::mkdir(area.c_str(), 0700);
    struct stat info {};
    if (::lstat(area.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() ||
        (info.st_mode & 077) != 0)
        return {};
    return area + "/";
}

bool ProcessExists(pid_t pid) {
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

// A run folder is left over when no run holds its lock and the process
// named in it is gone. Both are asked: the lock alone would not protect a
// run in the instant between making its folder and locking it, the process
// alone not a run whose process number the system cannot see.
bool IsLeftOver(const std::filesystem::path& folder, const UniqueFd& fd) {
    const std::string name = folder.filename();
    const pid_t pid = static_cast<pid_t>(std::atol(name.c_str() + kRunPrefix.size()));
    return fd.IsValid() && ::flock(fd.Get(), LOCK_EX | LOCK_NB) == 0 && pid > 0 &&
           !ProcessExists(pid);
}

void RemoveLeftovers(const std::string& area) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(area, error)) {
        if (!entry.path().filename().string().starts_with(kRunPrefix)) continue;
        UniqueFd fd(::open(entry.path().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!IsLeftOver(entry.path(), fd)) continue;
        std::error_code ignored;
        std::filesystem::remove_all(entry.path(), ignored);
    }
}

}  // namespace

std::unique_ptr<RunFolder> RunFolder::Create() {
    const std::string area = PrivateArea();
    if (area.empty()) return nullptr;
    RemoveLeftovers(area);
    std::string pattern = area + std::string(kRunPrefix) + std::to_string(::getpid()) + "-XXXXXX";
    if (!::mkdtemp(pattern.data())) return nullptr;
    UniqueFd lock(::open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!lock.IsValid() || ::flock(lock.Get(), LOCK_EX) != 0) {
        ::rmdir(pattern.c_str());
        return nullptr;
    }
    return std::unique_ptr<RunFolder>(new RunFolder(pattern + "/", lock.Release()));
}

RunFolder::RunFolder(std::string path, std::intptr_t lock)
    : m_path(std::move(path)), m_lock(lock), m_cleanup(m_path, CleanupKind::Folder) {}

RunFolder::~RunFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
    ::close(static_cast<int>(m_lock));
}
