// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <cups/http.h>

#include <string>
#include <vector>

#include "platform/posix/unique_fd.h"
#include "printer/application/request_guard.h"

// Where clients reach the printer. PAPPL itself listens only on a socket
// in a folder of root's; the gate takes every client's connection, learns
// who the client is, lets each IPP request through only as CheckRequest
// allows, and passes PAPPL's answer back, with PDF as the preferred format.
class ClientGate {
public:
    ClientGate(RequestGuard guard, std::string papplSocket)
        : m_guard(std::move(guard)), m_papplSocket(std::move(papplSocket)) {}

    // Listens at the socket `path`, open to every local user, and on `port`
    // of the loopback address or of every address. False with the reason
    // in errno when one cannot be opened.
    bool Listen(const std::string& path, int port, bool everyAddress);
    // Serves the clients in threads of their own, for as long as the
    // process runs.
    void Start();

private:
    void AcceptLoop();
    void Serve(http_t* connection);

    RequestGuard m_guard;
    std::string m_papplSocket;
    std::vector<UniqueFd> m_listeners;
};
