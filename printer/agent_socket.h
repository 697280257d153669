// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

#include "platform/posix/unique_fd.h"

// The user id of the process at the other end of a connected local socket.
std::optional<uid_t> PeerUid(int fd);

// Connects to the socket at `path` without waiting. The connection is
// returned only when the process that listens there runs as `uid`.
UniqueFd ConnectToAgent(const std::string& path, uid_t uid);

// Listens at `path` for the user alone, replacing a socket left by an
// agent that has ended; accepting never blocks. Nothing when that cannot
// be done.
UniqueFd ListenForJobs(const std::string& path);
