// SPDX-License-Identifier: AGPL-3.0-or-later
#include "printer/backend/job_user.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

// Finds the account a job belongs to, judges whether it may own jobs and turns the process into
// it. The JobUser from the lookup feeds the other three functions. BecomeUser changes the whole
// process and needs the right to do so.
std::optional<JobUser> FindLocalUser(const std::string& name) {
    const passwd* entry = ::getpwnam(name.c_str());
    // An empty or relative home would resolve against the current folder, so such an account
    // counts as not found.
    if (entry == nullptr || entry->pw_dir == nullptr || entry->pw_dir[0] != '/')
        return std::nullopt;
    return JobUser{entry->pw_name, entry->pw_uid, entry->pw_gid, entry->pw_dir};
}

std::optional<std::string> WhyNotARegularUser(const JobUser& user, const LoginDefs& defs) {
    if (user.uid < defs.firstRegularUid || user.uid > defs.lastRegularUid)
        return std::string("is root or a system account");
    struct stat home {};
    if (::stat(user.home.c_str(), &home) != 0 || !S_ISDIR(home.st_mode) || home.st_uid != user.uid)
        return std::string("has no home folder of their own");
    return std::nullopt;
}

std::optional<std::string> BecomeUser(const JobUser& user) {
    // Groups change first, because after setuid gives up root they no longer could. The chain
    // stops at the first failure, so errno is that call's.
    if (::initgroups(user.name.c_str(), user.gid) != 0 || ::setgid(user.gid) != 0 ||
        ::setuid(user.uid) != 0)
        return std::string(std::strerror(errno));
    uid_t real, effective, saved;
    gid_t realGroup, effectiveGroup, savedGroup;
    if (::getresuid(&real, &effective, &saved) != 0 ||
        ::getresgid(&realGroup, &effectiveGroup, &savedGroup) != 0)
        return std::string(std::strerror(errno));
    const bool allUser = real == user.uid && effective == user.uid && saved == user.uid;
    const bool allGroup =
        realGroup == user.gid && effectiveGroup == user.gid && savedGroup == user.gid;
    if (!allUser || !allGroup) return std::string("the identity did not change");
    // Regaining root must fail here; for uid 0 itself it would rightly succeed.
    if (user.uid != 0 && ::setuid(0) == 0) return std::string("the old identity came back");
    return std::nullopt;
}

void UseEnvironmentOf(const JobUser& user) {
    const char* language = std::getenv("LANG");
    // Copied before clearenv, which may invalidate what getenv returned.
    const std::string keptLanguage = language != nullptr ? language : "C.UTF-8";
    ::clearenv();
    ::setenv("HOME", user.home.c_str(), 1);
    ::setenv("USER", user.name.c_str(), 1);
    ::setenv("LOGNAME", user.name.c_str(), 1);
    ::setenv("PATH", "/usr/local/bin:/usr/bin:/bin", 1);
    ::setenv("LANG", keptLanguage.c_str(), 1);
}
