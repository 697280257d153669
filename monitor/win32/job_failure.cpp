// SPDX-License-Identifier: AGPL-3.0-or-later
#include "job_failure.h"

#include <winspool.h>

#include <vector>

#include "platform/win32/unique_handles.h"

namespace tavrolmon {

namespace {

// Carries a job's outcome back to the spooler. A failure goes two independent ways: into the job's
// queue entry, when the printer opens, and then to the event log, so that either report can work
// without the other. The functions return nothing, so a caller never learns that a report failed.
constexpr DWORD kJobFailedEvent = 1;

// Wine's spooler calls the monitor with no printer name and job 0.
UniquePrinter OpenJobPrinter(const wchar_t* printerName, DWORD jobId) {
    if (printerName == nullptr || jobId == 0) return UniquePrinter();
    std::wstring name = printerName;
    HANDLE printer = nullptr;
    if (!OpenPrinterW(name.data(), &printer, nullptr)) return UniquePrinter();
    return UniquePrinter(printer);
}

void SetJobStatus(HANDLE printer, DWORD jobId, const std::wstring& message) {
    DWORD needed = 0;
    // With no buffer this call only asks for the size. If that stays 0, the job could not be read
    // and its status is left alone.
    GetJobW(printer, jobId, 1, nullptr, 0, &needed);
    if (needed == 0) return;
    std::vector<BYTE> buffer(needed);
    if (!GetJobW(printer, jobId, 1, buffer.data(), needed, &needed)) return;
    auto* job = reinterpret_cast<JOB_INFO_1W*>(buffer.data());
    std::wstring status = message;
    // The record only points at the text, so `status` must live until SetJobW returns.
    job->pStatus = status.data();
    // SetJobW takes the whole record back; this value leaves the job's place in the queue
    // unchanged.
    job->Position = JOB_POSITION_UNSPECIFIED;
    SetJobW(printer, jobId, 1, buffer.data(), 0);
}

}  // namespace

void ReportJobFailure(const wchar_t* printerName, DWORD jobId, const std::wstring& message) {
    if (const UniquePrinter printer = OpenJobPrinter(printerName, jobId)) {
        SetJobStatus(printer.Get(), jobId, message);
    }
    const UniqueEventSource source(RegisterEventSourceW(nullptr, L"Tavrolmonnt"));
    if (!source) return;
    const wchar_t* strings[] = {message.c_str()};
    ReportEventW(source.Get(), EVENTLOG_ERROR_TYPE, 0, kJobFailedEvent, nullptr, 1, 0, strings,
                 nullptr);
}

void ReportJobSent(const wchar_t* printerName, DWORD jobId) {
    if (const UniquePrinter printer = OpenJobPrinter(printerName, jobId)) {
        SetJobW(printer.Get(), jobId, 0, nullptr, JOB_CONTROL_SENT_TO_PRINTER);
    }
}

}  // namespace tavrolmon
