// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <memory>
#include <string>

#include "platform/cancel_cleanup.h"
#include "platform/held_file.h"

// One run's own temporary folder, which only the user may enter: the one
// folder Ghostscript may use for its temporary files (and the only one a job
// may touch), and the home of the document information. It lies in the
// user's private area of the system's temporary folder (on POSIX, when
// another user holds that area's name, under a fresh random name beside
// it) and is removed with everything in it when the object goes or the run
// is cancelled. Folders that runs which died left are removed when the next
// one is made; a live run's folder, and anything of another user's, never
// is.
class RunFolder {
public:
    // Nothing when the folder cannot be made safely.
    static std::unique_ptr<RunFolder> Create();
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;
    ~RunFolder();

    // Ends in the separator.
    const std::string& path() const { return m_path; }

private:
    RunFolder(std::string path, UniqueHeldFile lock);

    std::string m_path;
    // On POSIX a descriptor held while the run lives, so others see the
    // folder in use; Windows tells live runs by their process instead.
    UniqueHeldFile m_lock;
    CancelCleanupEntry m_cleanup;
};
