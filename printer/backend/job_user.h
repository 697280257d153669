// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

#include "printer/login_defs.h"

struct JobUser {
    std::string name;
    uid_t uid;
    gid_t gid;
    std::string home;
};

// The local account of the name CUPS gives the job; nothing when there is
// none.
std::optional<JobUser> FindLocalUser(const std::string& name);

// Why no job may run for this account: root and the system's own accounts
// (a user id outside the regular users' range, or no home folder of their
// own) would have a job's PostScript interpreted with their rights and its
// PDF left among their files. Nothing for a regular user.
std::optional<std::string> WhyNotARegularUser(const JobUser& user, const LoginDefs& defs);

// Takes on the user's identity for good (groups, group, user), and checks
// that the old one cannot be taken back. Nothing on success, otherwise the
// reason.
std::optional<std::string> BecomeUser(const JobUser& user);

// Replaces the environment CUPS gave the backend by the user's own
// essentials, so the user's folders and settings are found and nothing of
// the scheduler's (its temporary folder, for one) leaks into the program.
void UseEnvironmentOf(const JobUser& user);
