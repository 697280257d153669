// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <string>

// What the system's account settings (/etc/login.defs) say about regular
// users: the range of their user ids and the umask they log in with. A
// missing file or line gives the shadow suite's defaults.
struct LoginDefs {
    uid_t firstRegularUid = 1000;  // UID_MIN
    uid_t lastRegularUid = 60000;  // UID_MAX
    mode_t umask = 022;            // UMASK, octal
};

LoginDefs ReadLoginDefs(const std::string& path = "/etc/login.defs");
