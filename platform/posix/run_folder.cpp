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
#include <optional>

#include "platform/file_system.h"
#include "platform/posix/held_file.h"
#include "platform/posix/unique_fd.h"
#include "platform/unfinished_pdfs.h"

namespace {

// Where runs keep their folders, and how their names begin there.
struct RunPlace {
    std::string folder;
    std::string prefix;
};

std::string UserTag() {
    return "scrivanto-" + std::to_string(::geteuid());
}

// A folder of this user's, entered by nobody else, and not a link.
bool IsOwnPrivateFolder(const struct stat& info) {
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

// The user's own area in the shared temporary folder. Anyone may create a
// name there first, so it is used only when it is a real folder of this
// user's that nobody else may enter.
std::optional<RunPlace> OwnArea() {
    const std::string area = TemporaryFolder() + UserTag();
    ::mkdir(area.c_str(), 0700);
    struct stat info {};
    if (::lstat(area.c_str(), &info) != 0 || !IsOwnPrivateFolder(info)) return std::nullopt;
    return RunPlace{area + "/", "run-"};
}

// When someone else holds the area's name, each run's folder lies straight
// in the temporary folder under a name that mkdtemp alone hands out, so a
// name planted beforehand never stands in the way.
RunPlace SharedPlace() {
    return {TemporaryFolder(), UserTag() + "-run-"};
}

bool ProcessExists(pid_t pid) {
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

// A run folder is left over when it is this user's, no run holds its lock
// and the process named in it is gone. Both are asked: the lock alone
// would not protect a run in the instant between making its folder and
// locking it, the process alone not a run whose process number the system
// cannot see.
bool IsLeftOver(const std::string& name, std::size_t prefixLength, const UniqueFd& fd) {
    struct stat info {};
    if (!fd.IsValid() || ::fstat(fd.Get(), &info) != 0 || !IsOwnPrivateFolder(info)) return false;
    const pid_t pid = static_cast<pid_t>(std::atol(name.c_str() + prefixLength));
    return ::flock(fd.Get(), LOCK_EX | LOCK_NB) == 0 && pid > 0 && !ProcessExists(pid);
}

void RemoveLeftovers(const RunPlace& place) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(place.folder, error)) {
        const std::string name = entry.path().filename();
        if (!name.starts_with(place.prefix)) continue;
        UniqueFd fd(::open(entry.path().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!IsLeftOver(name, place.prefix.size(), fd)) continue;
        TakeBackUnfinishedPdf(entry.path().string() + "/");
        std::error_code ignored;
        std::filesystem::remove_all(entry.path(), ignored);
    }
}

}  // namespace

std::unique_ptr<RunFolder> RunFolder::Create() {
    // Runs that had to share the temporary folder leave their remains there.
    const RunPlace shared = SharedPlace();
    RemoveLeftovers(shared);
    const std::optional<RunPlace> area = OwnArea();
    if (area) RemoveLeftovers(*area);
    const RunPlace& place = area ? *area : shared;
    std::string pattern = place.folder + place.prefix + std::to_string(::getpid()) + "-XXXXXX";
    if (!::mkdtemp(pattern.data())) return nullptr;
    UniqueFd lock(::open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!lock.IsValid() || ::flock(lock.Get(), LOCK_EX) != 0) {
        ::rmdir(pattern.c_str());
        return nullptr;
    }
    return std::unique_ptr<RunFolder>(new RunFolder(pattern + "/", HoldFile(std::move(lock))));
}

RunFolder::RunFolder(std::string path, UniqueHeldFile lock)
    : m_path(std::move(path)), m_lock(std::move(lock)), m_cleanup(m_path, CleanupKind::Folder) {}

RunFolder::~RunFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}
