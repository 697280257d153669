// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

// A job in a user's spool is one file named "<arrival>-<CUPS job id>" and
// the ending of its stage. The arrival comes first, so the names sort in
// the order the jobs were printed.
inline constexpr std::string_view kWaitingJob = ".job";      // complete, never offered
inline constexpr std::string_view kRunningJob = ".running";  // claimed by the agent

// A new entry's name for the job `jobId`, without its ending.
std::string NewSpoolName(const std::string& jobId);

// Whether `text` can be a CUPS job id: digits only, so it is safe in a name.
bool IsJobId(std::string_view text);

// The entries of `spool` that end in `ending`, oldest first, as paths.
std::vector<std::string> SpoolEntries(const std::string& spool, std::string_view ending);

// The CUPS job id an entry's path carries; empty when it carries none.
std::string JobIdOf(const std::string& path);

// Whether `spool` holds the job `jobId`, waiting or running.
bool SpoolHolds(const std::string& spool, const std::string& jobId);
