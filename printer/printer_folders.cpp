// SPDX-License-Identifier: AGPL-3.0-or-later
#include "printer/printer_folders.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/posix/private_folders.h"

// Derives a user's printer folders from the home path and prepares a folder for private use.
// PrinterFoldersOf only builds strings and drops trailing slashes, so "/home/a//" and "/home/a"
// give the same paths. PreparePrivateFolder creates the folder first and then checks what stands
// there, since one that existed before may have another owner or wider permissions.
PrinterFolders PrinterFoldersOf(const std::string& home) {
    std::string base = home;
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    const std::string state = base + "/.local/state/Tavrol/Scrivanto";
    return {state, state + "/agent.sock", state + "/spool"};
}

std::optional<std::string> PreparePrivateFolder(const std::string& path, uid_t uid,
                                                const std::string& shownAs) {
    const std::string& shown = shownAs.empty() ? path : shownAs;
    if (!CreatePrivateFolderPath(path))
        return "cannot create " + shown + ": " + std::strerror(errno);
    struct stat info;
    // lstat: a link placed there must not lead the job somewhere else.
    if (::lstat(path.c_str(), &info) != 0) return shown + ": " + std::strerror(errno);
    if (!S_ISDIR(info.st_mode)) return shown + " is not a folder";
    if (info.st_uid != uid) return shown + " belongs to another user";
    // The mask covers group and others: 0700 passes, while 0750 leaves 050 and is refused.
    if ((info.st_mode & 077) != 0) return shown + " is open to other users";
    return std::nullopt;
}
