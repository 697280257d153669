// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <windows.h>

#include <string>

namespace tavrolmon {

// Makes a failed job visible: the message becomes the job's status in the
// queue (when the spooler named the printer and the job) and an error event
// of the source "Tavrolmonnt" in the application log.
void ReportJobFailure(const wchar_t* printerName, DWORD jobId, const std::wstring& message);

// Tells the spooler that the job has left through the port, so it can
// delete the job from the queue.
void ReportJobSent(const wchar_t* printerName, DWORD jobId);

}  // namespace tavrolmon
