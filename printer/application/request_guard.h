// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <cups/ipp.h>
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>

// PAPPL lets anyone who reaches the printer do anything under any name it
// claims. So every IPP request passes here before PAPPL sees it: a job is
// created only for a user proven as ProveUser says, and under that user's
// name; a job is seen, changed or cancelled only by its own user (or
// root); a user's list of jobs shows that user's own; the printer and the
// system are administered by root alone.
struct RequestGuard {
    uid_t schedulerUid;  // the CUPS scheduler's account, believed for its jobs' users
    // The user of the printer's job with this id; nothing when there is none.
    std::function<std::optional<std::string>(int jobId)> ownerOf;
};

// The answer to a refused request.
struct Refusal {
    ipp_status_t status;
    std::string message;
};

// What becomes of a request.
struct Verdict {
    std::optional<Refusal> refusal;  // nothing: it goes on to PAPPL
    std::string user;                // the proven user it goes on for; empty: as it came
    bool ownJobsOnly = false;        // a list of jobs is that user's own
    // The client asked for the jobs of a name other than its own: of those
    // it may see none, and there is nothing for PAPPL to do.
    bool nothingToDo = false;
};

// Checks `request` from the local account `peer` (nothing for a client
// over the network or the loopback port).
Verdict CheckRequest(const RequestGuard& guard, ipp_t* request, std::optional<uid_t> peer);

// The request as PAPPL gets it: what came, with the verdict's user as
// "requesting-user-name" (and "my-jobs" when it says so) in place of what
// the client claimed. The caller owns it.
ipp_t* RequestFor(ipp_t* request, const Verdict& verdict);
