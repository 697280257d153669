// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "platform/win32/unique_handles.h"
#include "port_registry.h"

namespace tavrolmon {

// The program of one job, started with the job on its standard input through
// a pipe: the job is never stored. Closing the object ends the input, so the
// program sees the job's end; the program itself runs on.
class JobProcess {
public:
    // Starts the port's program for the document; nothing, with the platform
    // error code and a message for the user, when it cannot start.
    static std::unique_ptr<JobProcess> Start(const PortSettings& settings,
                                             const std::wstring& documentName, DWORD& error,
                                             std::wstring& message);

    // Hands the bytes to the program. Fails when the program has ended, or
    // has taken nothing for the port's delay, so a program that stops
    // reading cannot hold the spooler.
    bool Write(const BYTE* data, DWORD size, DWORD& written);

private:
    JobProcess(UniqueFile pipe, UniqueKernelHandle process, DWORD stallMilliseconds);

    UniqueFile m_pipe;
    UniqueKernelHandle m_process;
    UniqueKernelHandle m_written;  // signalled when a pending write completes
    DWORD m_stallMilliseconds;
};

}  // namespace tavrolmon
