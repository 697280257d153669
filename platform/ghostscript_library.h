// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/shared_process_variables.h"

// What one Ghostscript instance reads and writes: the job on its standard
// input, and its two message streams. The platform's loader wires these to
// the library's callbacks, so callers never meet its calling convention.
class GhostscriptStreams {
public:
    // Up to `length` bytes of the job into `buffer`: 0 at its end, negative
    // on a read error.
    virtual int ReadInput(char* buffer, int length) = 0;
    virtual void Output(std::string_view text) = 0;
    virtual void ErrorOutput(std::string_view text) = 0;
    // Ghostscript returned from the job and is about to exit: what it
    // writes from now on comes from closing its device, after the job's
    // last words (a job's EndPage still runs as the device goes).
    virtual void Exiting() {}

protected:
    ~GhostscriptStreams() = default;
};

// The two results of a run: gsapi_init_with_args, then gsapi_exit (pdfwrite
// finishes its file when the device closes, inside the exit).
struct GhostscriptRunCodes {
    int init = 0;
    int exit = 0;
};

// Points Ghostscript's temporary files, and what -dSAFER lets a job use,
// at `folder` for as long as it lives. Overlapping ones share the first's
// folder and only the last puts the environment back, so instances on
// several threads never change it while another reads it.
class GhostscriptTemporaryFolder {
public:
    explicit GhostscriptTemporaryFolder(const std::string& folder);
    GhostscriptTemporaryFolder(const GhostscriptTemporaryFolder&) = delete;
    GhostscriptTemporaryFolder& operator=(const GhostscriptTemporaryFolder&) = delete;

private:
    SharedProcessVariables m_variables;
};

// One interpreter instance with its streams set; the instance is exited (if
// it ran) and deleted with the object.
class GhostscriptInstance {
public:
    virtual ~GhostscriptInstance() = default;
    // Runs the whole argument vector (UTF-8 texts) and exits the instance,
    // with `temporaryFolder` as Ghostscript's only temporary folder (the
    // one folder -dSAFER lets a job use). Called at most once.
    virtual GhostscriptRunCodes Run(const std::vector<std::string>& arguments,
                                    const std::string& temporaryFolder) = 0;
};

// The Ghostscript library, opened at run time only when a conversion needs it.
class GhostscriptLibrary {
public:
    virtual ~GhostscriptLibrary() = default;
    // The revision number, e.g. 10000 for 10.00.0; 0 when it cannot tell.
    virtual long Revision() const = 0;
    // A fresh instance that reads and writes through `streams`, which must
    // outlive it; nothing when the library refuses to create one.
    virtual std::unique_ptr<GhostscriptInstance> NewInstance(GhostscriptStreams& streams) = 0;
};

struct GhostscriptLoad {
    std::unique_ptr<GhostscriptLibrary> library;  // null when loading failed
    std::string error;                            // the user-facing reason, when it failed
};

// Opens this platform's Ghostscript library: on Windows the DLL of the
// program's own architecture in `programFolder`, elsewhere the system's
// shared library. The library is closed with the returned object.
GhostscriptLoad LoadGhostscriptLibrary(const std::string& programFolder);
