// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

// Who sends a request to the printer application, as this computer knows
// it: the account at the other end of the printer's local socket; nothing
// for a client that came over the network (or the loopback port), whose
// `requesting-user-name` is only what it claims.
std::optional<uid_t> LocalPeerUid(int fd);

// The job's user as the application proves it, or why it cannot.
struct UserProof {
    enum class Refusal {
        None,
        Unproven,    // nobody on this computer vouches for the name
        NotRegular,  // root, a system account, or no account here
    };
    std::string name;
    Refusal refusal = Refusal::None;
    std::string reason;  // the client's message when refused
};

// A local client is the account it connects as, whatever name it claims;
// only the CUPS scheduler's own account (`schedulerUid`) is believed when
// it names the user it authenticated for the job (`claimedName`). The user
// must be a regular one, as for the CUPS backend.
UserProof ProveUser(std::optional<uid_t> peerUid, const std::string& claimedName,
                    uid_t schedulerUid);

// The account the CUPS scheduler runs its backends as: the "User" line of
// its cups-files.conf at `path`, else CUPS's default "lp". Nothing when
// that account does not exist.
std::optional<uid_t> SchedulerAccount(const std::string& path);
