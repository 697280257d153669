// SPDX-License-Identifier: AGPL-3.0-or-later
#include "printer/agent_socket.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace {

// Sets up both ends of the local socket between a backend and the user's agent. ListenForJobs and
// ConnectToAgent share AddressOf and NewSocket, and return an empty descriptor on failure. The
// kernel, through PeerUid, tells who is at the other end.
std::optional<sockaddr_un> AddressOf(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The closing zero must fit too: with Linux's 108 bytes, 107 characters is the longest path.
    if (path.size() >= sizeof address.sun_path) return std::nullopt;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

// Non-blocking both ways: a backend never waits for a busy agent's
// backlog, and the agent takes every waiting connection without blocking.
UniqueFd NewSocket() {
    return UniqueFd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
}

}  // namespace

std::optional<uid_t> PeerUid(int fd) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
        size != sizeof credentials)
        return std::nullopt;
    return credentials.uid;
}

UniqueFd ConnectToAgent(const std::string& path, uid_t uid) {
    const auto address = AddressOf(path);
    UniqueFd fd = NewSocket();
    if (!address || !fd.IsValid() ||
        ::connect(fd.Get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0)
        return {};
    // A peer that cannot be identified is an empty optional, which equals no uid, so it is turned
    // away too.
    if (PeerUid(fd.Get()) != uid) return {};
    return fd;
}

UniqueFd ListenForJobs(const std::string& path) {
    const auto address = AddressOf(path);
    UniqueFd fd = NewSocket();
    if (!address || !fd.IsValid()) return {};
    ::unlink(path.c_str());
    // bind creates the socket file under the current umask, so 077 keeps others out from the
    // start. The mask belongs to the whole process and is put back right after.
    const mode_t mask = ::umask(077);
    const bool bound =
        ::bind(fd.Get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0;
    ::umask(mask);
    if (!bound || ::listen(fd.Get(), SOMAXCONN) != 0) return {};
    return fd;
}
