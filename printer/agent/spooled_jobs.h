// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// The complete jobs waiting in `spool`, oldest first (their names start
// with the time they arrived).
std::vector<std::string> SpooledJobs(const std::string& spool);
