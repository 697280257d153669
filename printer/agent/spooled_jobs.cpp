// SPDX-License-Identifier: AGPL-3.0-or-later
#include "printer/agent/spooled_jobs.h"

#include <dirent.h>

#include <algorithm>
#include <memory>
#include <string_view>

// Collects the paths of the regular files in the spool folder whose names end in ".job". A folder
// that cannot be opened gives an empty list.
std::vector<std::string> SpooledJobs(const std::string& spool) {
    std::vector<std::string> jobs;
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(spool.c_str()), ::closedir);
    if (!folder) return jobs;
    while (const dirent* entry = ::readdir(folder.get())) {
        const std::string_view name = entry->d_name;
        if (entry->d_type == DT_REG && name.ends_with(".job"))
            jobs.push_back(spool + "/" + entry->d_name);
    }
    // readdir promises no order; sorting the names, which share one folder prefix, does.
    std::sort(jobs.begin(), jobs.end());
    return jobs;
}
