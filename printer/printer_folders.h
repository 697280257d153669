// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

// Where one user's agent listens and where that user's waiting jobs are
// kept. Both lie under the home folder from the account database: the
// backend never sees the session's environment, so nothing here may depend
// on it.
struct PrinterFolders {
    std::string state;   // private to the user
    std::string socket;  // the agent's listening socket, inside `state`
    std::string spool;   // jobs kept while no agent runs, inside `state`
};

// With the home "~" the folders are named as messages show them to any
// user: the same for everyone, naming nobody.
PrinterFolders PrinterFoldersOf(const std::string& home);

// Creates `path` (and what is missing above it) for the user alone, then
// checks that it is a real folder owned by `uid` that nobody else may enter.
// Nothing on success, otherwise the reason, which names the folder as
// `shownAs` (the path itself when empty).
std::optional<std::string> PreparePrivateFolder(const std::string& path, uid_t uid,
                                                const std::string& shownAs = {});
