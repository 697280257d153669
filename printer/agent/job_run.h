// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>

// How one job ended in the agent.
struct JobRun {
    enum class End {
        ProgramExited,  // exitCode holds the program's exit code
        CutShort,       // the job stopped before its end; the program was ended
        NotAJob,        // the stream did not start like a job
        NotStarted,     // the program could not be started
    };
    End end;
    int exitCode = 0;
};

// Starts `program` for the spooled job in `fd` and feeds it the job, then
// the end mark when the job was whole.
JobRun RunJob(int fd, const std::string& program);
