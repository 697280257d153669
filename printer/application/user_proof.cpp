// SPDX-License-Identifier: AGPL-3.0-or-later
#include "printer/application/user_proof.h"

#include <pwd.h>
#include <sys/socket.h>

#include <sstream>

#include "platform/file_system.h"
#include "printer/agent_socket.h"
#include "printer/backend/job_user.h"

// Establishes which local account a request belongs to. The uid LocalPeerUid reads from a Unix
// socket is what ProveUser works from: it looks up that account's name or, for the scheduler's uid
// as SchedulerAccount finds it, keeps the claimed one. Either name must then pass as a regular
// user's.
std::optional<uid_t> LocalPeerUid(int fd) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        address.ss_family != AF_UNIX)
        return std::nullopt;
    return PeerUid(fd);
}

UserProof ProveUser(std::optional<uid_t> peerUid, const std::string& claimedName,
                    uid_t schedulerUid) {
    if (!peerUid)
        return {{},
                UserProof::Refusal::Unproven,
                "Scrivanto cannot prove who sends this job: it takes jobs only from this "
                "computer's users, through its local socket or CUPS."};
    std::string name = claimedName;
    // With schedulerUid 7, a peer of uid 7 claiming "anna" stays "anna", while uid 1000 claiming
    // "anna" gets the name of account 1000. That name is copied at once, since later passwd
    // lookups may overwrite getpwuid's static storage.
    if (*peerUid != schedulerUid) {
        const passwd* account = ::getpwuid(*peerUid);
        name = account != nullptr ? account->pw_name : "";
    }
    const auto user = FindLocalUser(name);
    if (!user)
        return {name, UserProof::Refusal::NotRegular,
                "The job's user has no account on this computer; Scrivanto makes PDFs for its "
                "regular users only."};
    if (auto problem = WhyNotARegularUser(*user, ReadLoginDefs()))
        return {name, UserProof::Refusal::NotRegular,
                "The job's user " + *problem + "; Scrivanto makes PDFs for regular users only."};
    return {name, UserProof::Refusal::None, {}};
}

std::optional<uid_t> SchedulerAccount(const std::string& path) {
    std::istringstream lines(ReadWholeFile(path).value_or(std::string()));
    std::string line;
    std::string name = "lp";
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string key, value;
        // A "User" line without a value fails the second read and is passed over; the first
        // complete one wins. A file that cannot be read counts as empty and leaves "lp".
        if (words >> key >> value && key == "User") {
            name = value;
            break;
        }
    }
    const passwd* account = ::getpwnam(name.c_str());
    if (account == nullptr) return std::nullopt;
    return account->pw_uid;
}
