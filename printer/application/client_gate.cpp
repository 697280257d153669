// SPDX-License-Identifier: AGPL-3.0-or-later
#include "printer/application/client_gate.h"

#include <cups/cups.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <thread>

#include "printer/application/user_proof.h"

namespace {

// A client that says nothing for this long is let go.
constexpr int kIdleMilliseconds = 60'000;

using Http = std::unique_ptr<http_t, decltype(&httpClose)>;
using Ipp = std::unique_ptr<ipp_t, decltype(&ippDelete)>;

// Gives a listening socket, or an empty descriptor when it cannot be created, bound or listened
// on.
UniqueFd ListenAt(const sockaddr* address, socklen_t length, int family) {
    UniqueFd fd(::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const int yes = 1;
    if (!fd.IsValid()) return fd;
    ::setsockopt(fd.Get(), SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    // Without this an IPv6 socket for every address would claim the IPv4 port as well, which
    // Listen has already bound.
    if (family == AF_INET6) ::setsockopt(fd.Get(), IPPROTO_IPV6, IPV6_V6ONLY, &yes, sizeof yes);
    if (::bind(fd.Get(), address, length) != 0 || ::listen(fd.Get(), SOMAXCONN) != 0)
        return UniqueFd();
    return fd;
}

UniqueFd ListenAtPath(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Leaves room for the closing zero that the copy below includes.
    if (path.size() >= sizeof address.sun_path) return UniqueFd();
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    ::unlink(path.c_str());
    UniqueFd fd = ListenAt(reinterpret_cast<sockaddr*>(&address), sizeof address, AF_UNIX);
    // Everyone may connect: who they are is checked for each request.
    if (fd.IsValid() && ::chmod(path.c_str(), 0666) != 0) return UniqueFd();
    return fd;
}

// Unless everyAddress is set, only programs on this machine can connect, as the socket is bound to
// the loopback address.
UniqueFd ListenOnPort4(int port, bool everyAddress) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(everyAddress ? INADDR_ANY : INADDR_LOOPBACK);
    return ListenAt(reinterpret_cast<sockaddr*>(&address), sizeof address, AF_INET);
}

UniqueFd ListenOnPort6(int port, bool everyAddress) {
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    address.sin6_port = htons(static_cast<uint16_t>(port));
    address.sin6_addr = everyAddress ? in6addr_any : in6addr_loopback;
    return ListenAt(reinterpret_cast<sockaddr*>(&address), sizeof address, AF_INET6);
}

// ippNewResponse takes over the request's id, by which the client matches the refusal to what it
// asked.
Ipp Refused(ipp_t* request, const Refusal& refusal) {
    Ipp answer(ippNewResponse(request), ippDelete);
    ippSetStatusCode(answer.get(), refusal.status);
    ippAddString(answer.get(), IPP_TAG_OPERATION, IPP_TAG_TEXT, "status-message", nullptr,
                 refusal.message.c_str());
    return answer;
}

// PAPPL 1.3 calls Apple raster the preferred format whenever it takes
// raster, and offers no way to say otherwise; clients that follow it would
// send pictures of the pages instead of their text.
void PreferPdf(ipp_t* answer) {
    // An answer without the attribute stays as it is; nothing is added.
    ipp_attribute_t* preferred =
        ippFindAttribute(answer, "document-format-preferred", IPP_TAG_MIMETYPE);
    if (preferred != nullptr) ippSetString(answer, &preferred, 0, "application/pdf");
}

// PAPPL counts whole seconds since the start, so a printer asked within its
// first second says 0, which IPP does not allow (1:MAX) and clients that
// check refuse.
void UpTimeFromOne(ipp_t* answer) {
    ipp_attribute_t* upTime = ippFindAttribute(answer, "printer-up-time", IPP_TAG_INTEGER);
    if (upTime != nullptr && ippGetInteger(upTime, 0) < 1) ippSetInteger(answer, &upTime, 0, 1);
}

// Sends an IPP answer as the HTTP body. The HTTP status is OK for refusals too, because IPP
// carries its own status inside the message. False means the connection can no longer be used.
bool Answer(http_t* client, ipp_t* answer) {
    httpClearFields(client);
    httpSetField(client, HTTP_FIELD_CONTENT_TYPE, "application/ipp");
    httpSetLength(client, ippLength(answer));
    if (httpWriteResponse(client, HTTP_STATUS_OK) < 0) return false;
    // An answer read from PAPPL is still marked as fully read; back at idle, ippWrite starts from
    // its beginning.
    ippSetState(answer, IPP_STATE_IDLE);
    for (;;) {
        const ipp_state_t state = ippWrite(client, answer);
        if (state == IPP_STATE_DATA) return httpFlushWrite(client) >= 0;
        if (state == IPP_STATE_ERROR) return false;
    }
}

// For trouble met before there is an IPP request to answer: a bare HTTP status without a body.
bool AnswerHttp(http_t* client, http_status_t status) {
    httpClearFields(client);
    httpSetLength(client, 0);
    return httpWriteResponse(client, status) >= 0;
}

// Reads the IPP message only and leaves a document that follows it on the connection, for Forward
// to pass on. Null when the message cannot be read.
Ipp ReadRequest(http_t* client) {
    Ipp request(ippNew(), ippDelete);
    for (;;) {
        const ipp_state_t state = ippRead(client, request.get());
        if (state == IPP_STATE_DATA) return request;
        if (state == IPP_STATE_ERROR) return Ipp(nullptr, ippDelete);
    }
}

// The request and the document after it go on to PAPPL as they came.
Ipp Forward(Http& pappl, const std::string& papplSocket, http_t* client, ipp_t* request,
            const char* resource) {
    // Connects for the client's first forwarded request and keeps the connection for the later
    // ones.
    if (!pappl)
        pappl.reset(httpConnect2(papplSocket.c_str(), 0, nullptr, AF_LOCAL, HTTP_ENCRYPTION_NEVER,
                                 1, 30'000, nullptr));
    // The document's length is not worked out beforehand, so the request goes out in chunks.
    // HTTP_STATUS_CONTINUE means that PAPPL takes data.
    http_status_t status =
        pappl ? cupsSendRequest(pappl.get(), request, resource, CUPS_LENGTH_VARIABLE)
              : HTTP_STATUS_ERROR;
    char block[32 * 1024];
    ssize_t got = 0;
    // Passes the document on in pieces of up to 32 KiB, so its size does not matter for memory,
    // and stops early once PAPPL no longer answers CONTINUE.
    while (status == HTTP_STATUS_CONTINUE && (got = httpRead2(client, block, sizeof block)) > 0)
        status = cupsWriteRequestData(pappl.get(), block, static_cast<size_t>(got));
    ipp_t* answer =
        status == HTTP_STATUS_CONTINUE ? cupsGetResponse(pappl.get(), resource) : nullptr;
    if (answer != nullptr) return Ipp(answer, ippDelete);
    // Drops the connection after a failure, so that the client's next request would start with a
    // new one.
    pappl.reset();
    return Refused(request, {IPP_STATUS_ERROR_SERVICE_UNAVAILABLE,
                             "The Scrivanto printer cannot take requests now."});
}

}  // namespace

// Needs both the local socket and IPv4: if either fails, m_listeners stays untouched and the one
// that was opened closes again.
bool ClientGate::Listen(const std::string& path, int port, bool everyAddress) {
    UniqueFd local = ListenAtPath(path);
    UniqueFd ipv4 = ListenOnPort4(port, everyAddress);
    if (!local.IsValid() || !ipv4.IsValid()) return false;
    m_listeners.push_back(std::move(local));
    m_listeners.push_back(std::move(ipv4));
    // A system without IPv6 is served over IPv4 alone.
    if (UniqueFd ipv6 = ListenOnPort6(port, everyAddress); ipv6.IsValid())
        m_listeners.push_back(std::move(ipv6));
    return true;
}

// Call it after Listen has succeeded, since AcceptLoop takes the list of listeners only once. The
// thread is detached, never ends and uses this object, which must therefore outlive it.
void ClientGate::Start() {
    std::thread([this] { AcceptLoop(); }).detach();
}

void ClientGate::AcceptLoop() {
    std::vector<pollfd> waits;
    for (const UniqueFd& listener : m_listeners) waits.push_back({listener.Get(), POLLIN, 0});
    for (;;) {
        // Waits without a time limit; after a failure, such as an interrupting signal, revents is
        // not looked at and the wait starts again.
        if (::poll(waits.data(), waits.size(), -1) < 0) continue;
        for (const pollfd& wait : waits) {
            if ((wait.revents & POLLIN) == 0) continue;
            // Each client gets its own thread, so a long upload does not hold up the others.
            if (http_t* client = httpAcceptConnection(wait.fd, 1))
                std::thread([this, client] { Serve(client); }).detach();
        }
    }
}

// Serves one client until it leaves, falls idle or is refused, one request after the other. Each
// is read, judged by CheckRequest, rebuilt by RequestFor, passed on by Forward and answered. Both
// connections belong to this call and close on every return.
void ClientGate::Serve(http_t* connection) {
    Http client(connection, httpClose);
    Http pappl(nullptr, httpClose);
    const auto peer = LocalPeerUid(httpGetFd(connection));
    while (httpWait(connection, kIdleMilliseconds)) {
        char resource[1024];
        const http_state_t state = httpReadRequest(connection, resource, sizeof resource);
        // A blank line ahead of a request is no error; the next line is waited for.
        if (state == HTTP_STATE_WAITING) continue;
        if (state == HTTP_STATE_ERROR) return;
        http_status_t status;
        // CONTINUE means that header fields are still coming; OK means that they are complete.
        while ((status = httpUpdate(connection)) == HTTP_STATUS_CONTINUE) {
        }
        if (status != HTTP_STATUS_OK) {
            AnswerHttp(connection, HTTP_STATUS_BAD_REQUEST);
            return;
        }
        // IPP alone: the printer has no web pages.
        const char* type = httpGetField(connection, HTTP_FIELD_CONTENT_TYPE);
        if (state != HTTP_STATE_POST || type == nullptr || std::strcmp(type, "application/ipp")) {
            AnswerHttp(connection, HTTP_STATUS_NOT_FOUND);
            return;
        }
        // A client that sent "Expect: 100-continue" may hold its body back until it hears this, so
        // it must come before ReadRequest.
        if (httpGetExpect(connection) == HTTP_STATUS_CONTINUE &&
            httpWriteResponse(connection, HTTP_STATUS_CONTINUE) < 0)
            return;
        Ipp request = ReadRequest(connection);
        if (!request) {
            AnswerHttp(connection, HTTP_STATUS_BAD_REQUEST);
            return;
        }
        // A refused request's document, if any, is dropped unread by anyone,
        // so that the client hears why; then the connection ends.
        const Verdict verdict = CheckRequest(m_guard, request.get(), peer);
        if (verdict.refusal) {
            if (httpGetRemaining(connection) > 0 || httpIsChunked(connection))
                httpFlush(connection);
            Answer(connection, Refused(request.get(), *verdict.refusal).get());
            return;
        }
        // Answered here without PAPPL: a new response carries the success status unless another is
        // set. The connection stays open for the next request.
        if (verdict.nothingToDo) {
            if (!Answer(connection, Ipp(ippNewResponse(request.get()), ippDelete).get())) return;
            continue;
        }
        // The client's own request is kept beside the one passed on, as its operation is looked at
        // after forwarding.
        Ipp passed(RequestFor(request.get(), verdict), ippDelete);
        Ipp answer = Forward(pappl, m_papplSocket, connection, passed.get(), resource);
        // Only this operation returns the printer attributes that need correcting. If Forward came
        // back with a refusal, they are absent and both calls change nothing.
        if (ippGetOperation(request.get()) == IPP_OP_GET_PRINTER_ATTRIBUTES) {
            PreferPdf(answer.get());
            UpTimeFromOne(answer.get());
        }
        if (!Answer(connection, answer.get())) return;
    }
}
