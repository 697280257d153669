// SPDX-License-Identifier: AGPL-3.0-or-later
#include "printer/spool_entries.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "platform/folder_paths.h"
#include "platform/posix/unique_handles.h"

// Names the files of a spool folder and finds them again by name alone. NewSpoolName puts the time
// before the job id, SpoolEntries sorts by it, and JobIdOf takes the id back out of a path;
// SpoolHolds uses the last two to look for a job. A change to the form of the name must therefore
// be made in both NewSpoolName and JobIdOf.
std::string NewSpoolName(const std::string& jobId) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    char stamp[32];
    // The zeros in front make text order equal number order; without them "10" would sort before
    // "9".
    std::snprintf(stamp, sizeof stamp, "%020lld",
                  static_cast<long long>(std::chrono::nanoseconds(now).count()));
    return std::string(stamp) + "-" + jobId;
}

bool IsJobId(std::string_view text) {
    return !text.empty() && text.size() <= 10 &&
           text.find_first_not_of("0123456789") == std::string_view::npos;
}

std::vector<std::string> SpoolEntries(const std::string& spool, std::string_view ending) {
    std::vector<std::string> entries;
    const UniqueFolderListing folder(::opendir(spool.c_str()));
    if (!folder) return entries;
    while (const dirent* entry = ::readdir(folder.Get())) {
        const std::string_view name = entry->d_name;
        if (entry->d_type == DT_REG && name.ends_with(ending))
            entries.push_back(PathInFolder(spool, name));
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

std::string JobIdOf(const std::string& path) {
    const auto dot = path.rfind('.');
    const auto dash = path.rfind('-', dot);
    const auto slash = path.rfind('/');
    // A dash before the last slash belongs to a folder: "/my-spool/x.job" carries no id, while
    // "/my-spool/0017-42.job" gives "42".
    if (dot == std::string::npos || dash == std::string::npos ||
        (slash != std::string::npos && slash > dash))
        return {};
    const std::string id = path.substr(dash + 1, dot - dash - 1);
    return IsJobId(id) ? id : std::string();
}

bool SpoolHolds(const std::string& spool, const std::string& jobId) {
    // Waiting jobs are searched first, so a job the agent claims between the two passes is still
    // found in the second; the reverse order could miss it.
    for (const std::string_view ending : {kWaitingJob, kRunningJob}) {
        for (const std::string& path : SpoolEntries(spool, ending)) {
            if (JobIdOf(path) == jobId) return true;
        }
    }
    return false;
}
