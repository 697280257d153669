// SPDX-License-Identifier: AGPL-3.0-or-later
// The spooler's entry points of the redirecting port monitor. Every job
// printed to a port starts the program named by the port's "Command" value
// and streams the job to its standard input.
#include <windows.h>
#include <winsplp.h>
#include <winspool.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "job_failure.h"
#include "job_process.h"
#include "monitor/port_name.h"
#include "port_registry.h"

namespace tavrolmon {
namespace {

// One open port; the spooler owns the handle from OpenPort to ClosePort.
struct Port {
    std::wstring name;
    std::wstring printerName;
    DWORD jobId = 0;
    std::unique_ptr<JobProcess> job;
};

// One open configuration interface, with the rights the spooler granted.
struct Configuration {
    ACCESS_MASK granted;
};

// What level 2 shows beside each port's name, in the port lists of the
// printer's properties.
constexpr wchar_t kPortDescription[] = L"Scrivanto PDF printer port";

// The texts a record of the level points to, in the caller's buffer: the
// port's name, and for level 2 the monitor's name and a description.
template <typename Info>
constexpr std::size_t kTextsPerRecord = std::is_same_v<Info, PORT_INFO_2W> ? 3 : 1;

template <typename Info>
std::array<std::wstring_view, kTextsPerRecord<Info>> RecordTexts(const std::wstring& port) {
    if constexpr (kTextsPerRecord<Info> == 3)
        return {port, kPortNameWide, kPortDescription};
    else
        return {port};
}

void PointRecordAt(PORT_INFO_1W& info, wchar_t* const* texts) {
    info.pName = texts[0];
}

void PointRecordAt(PORT_INFO_2W& info, wchar_t* const* texts) {
    info.pPortName = texts[0];
    info.pMonitorName = texts[1];
    info.pDescription = texts[2];
    info.fPortType = PORT_TYPE_WRITE;
}

// The records first, the texts they point to packed after them, all within
// the caller's buffer; the size it needs counts both.
template <typename Info>
BOOL FillPorts(const std::vector<std::wstring>& ports, LPBYTE buffer, DWORD size, LPDWORD needed,
               LPDWORD returned) {
    DWORD bytes = 0;
    for (const std::wstring& port : ports) {
        bytes += sizeof(Info);
        for (const std::wstring_view text : RecordTexts<Info>(port))
            bytes += static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
    }
    *needed = bytes;
    *returned = 0;
    if (buffer == nullptr || size < bytes) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    auto* records = reinterpret_cast<Info*>(buffer);
    auto* strings = reinterpret_cast<wchar_t*>(buffer + ports.size() * sizeof(Info));
    for (const std::wstring& port : ports) {
        std::array<wchar_t*, kTextsPerRecord<Info>> placed{};
        std::size_t k = 0;
        for (const std::wstring_view text : RecordTexts<Info>(port)) {
            placed[k++] = strings;
            std::memcpy(strings, text.data(), text.size() * sizeof(wchar_t));
            strings += text.size();
            *strings++ = L'\0';
        }
        *records = Info{};
        PointRecordAt(*records, placed.data());
        ++records;
    }
    *returned = static_cast<DWORD>(ports.size());
    return TRUE;
}

BOOL WINAPI EnumPorts(HANDLE, LPWSTR, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed,
                      LPDWORD returned) {
    const std::vector<std::wstring> ports = ListPorts();
    if (level == 1) return FillPorts<PORT_INFO_1W>(ports, buffer, size, needed, returned);
    if (level == 2) return FillPorts<PORT_INFO_2W>(ports, buffer, size, needed, returned);
    SetLastError(ERROR_INVALID_LEVEL);
    return FALSE;
}

BOOL WINAPI OpenPort(HANDLE, LPWSTR name, PHANDLE handle) {
    if (name == nullptr || handle == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *handle = new Port{name, {}, 0, nullptr};
    return TRUE;
}

BOOL WINAPI StartDocPort(HANDLE handle, LPWSTR printerName, DWORD jobId, DWORD level,
                         LPBYTE docInfo) {
    Port& port = *static_cast<Port*>(handle);
    port.printerName = printerName != nullptr ? printerName : L"";
    port.jobId = jobId;
    // Levels 1 and 2 both begin with the document name.
    const auto* document =
        level == 1 || level == 2 ? reinterpret_cast<DOC_INFO_1W*>(docInfo) : nullptr;
    const std::wstring documentName =
        document != nullptr && document->pDocName != nullptr ? document->pDocName : L"";
    LSTATUS status = ERROR_SUCCESS;
    const std::optional<PortSettings> settings = ReadPortSettings(port.name, status);
    DWORD error = static_cast<DWORD>(status);
    std::wstring message = L"The port " + port.name + L" has no program to start";
    if (settings) port.job = JobProcess::Start(*settings, documentName, error, message);
    if (!port.job) {
        ReportJobFailure(printerName, jobId, message);
        SetLastError(error);
        return FALSE;
    }
    return TRUE;
}

BOOL WINAPI WritePort(HANDLE handle, LPBYTE data, DWORD size, LPDWORD written) {
    Port& port = *static_cast<Port*>(handle);
    *written = 0;
    if (!port.job) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (port.job->Write(data, size, *written)) return TRUE;
    const DWORD error = GetLastError();
    ReportJobFailure(port.printerName.c_str(), port.jobId,
                     error == ERROR_TIMEOUT ? L"The program stopped taking the job"
                                            : L"The program ended before it took the whole job");
    // The program has its input closed now, so nothing waits on it.
    port.job.reset();
    SetLastError(error);
    return FALSE;
}

BOOL WINAPI ReadPort(HANDLE, LPBYTE, DWORD, LPDWORD read) {
    *read = 0;
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
}

BOOL WINAPI EndDocPort(HANDLE handle) {
    Port& port = *static_cast<Port*>(handle);
    // The program keeps running (a dialog may still be up); the job is done.
    port.job.reset();
    ReportJobSent(port.printerName.c_str(), port.jobId);
    return TRUE;
}

BOOL WINAPI ClosePort(HANDLE handle) {
    delete static_cast<Port*>(handle);
    return TRUE;
}

BOOL WINAPI DeletePort(HANDLE, LPWSTR, HWND, LPWSTR name) {
    const LSTATUS status = name != nullptr ? DeletePortKey(name) : ERROR_INVALID_PARAMETER;
    SetLastError(static_cast<DWORD>(status));
    return status == ERROR_SUCCESS;
}

BOOL WINAPI XcvOpenPort(HANDLE, LPCWSTR, ACCESS_MASK granted, PHANDLE handle) {
    *handle = new Configuration{granted};
    return TRUE;
}

// The port name as "AddPort" and "DeletePort" pass it: UTF-16 with its
// terminating zero inside the bytes given.
std::optional<std::wstring> PortNameInput(const BYTE* input, DWORD bytes) {
    if (input == nullptr || bytes < sizeof(wchar_t)) return std::nullopt;
    const auto* text = reinterpret_cast<const wchar_t*>(input);
    const std::size_t length = wcsnlen(text, bytes / sizeof(wchar_t));
    if (length == bytes / sizeof(wchar_t)) return std::nullopt;
    std::wstring name(text, length);
    if (!IsValidPortName(name)) return std::nullopt;
    return name;
}

DWORD WINAPI XcvDataPort(HANDLE handle, LPCWSTR command, PBYTE input, DWORD inputBytes, PBYTE,
                         DWORD, PDWORD outputNeeded) {
    const Configuration& configuration = *static_cast<Configuration*>(handle);
    if (outputNeeded != nullptr) *outputNeeded = 0;
    const bool add = command != nullptr && lstrcmpW(command, L"AddPort") == 0;
    const bool remove = command != nullptr && lstrcmpW(command, L"DeletePort") == 0;
    if (!add && !remove) return ERROR_INVALID_FUNCTION;
    if ((configuration.granted & SERVER_ACCESS_ADMINISTER) == 0) return ERROR_ACCESS_DENIED;
    const std::optional<std::wstring> port = PortNameInput(input, inputBytes);
    if (!port) return ERROR_INVALID_PARAMETER;
    return static_cast<DWORD>(add ? AddPortKey(*port) : DeletePortKey(*port));
}

BOOL WINAPI XcvClosePort(HANDLE handle) {
    delete static_cast<Configuration*>(handle);
    return TRUE;
}

VOID WINAPI Shutdown(HANDLE) {}

MONITOR2 MonitorTable() {
    MONITOR2 monitor{};
    monitor.cbSize = sizeof monitor;
    monitor.pfnEnumPorts = EnumPorts;
    monitor.pfnOpenPort = OpenPort;
    monitor.pfnStartDocPort = StartDocPort;
    monitor.pfnWritePort = WritePort;
    monitor.pfnReadPort = ReadPort;
    monitor.pfnEndDocPort = EndDocPort;
    monitor.pfnClosePort = ClosePort;
    monitor.pfnDeletePort = DeletePort;
    monitor.pfnXcvOpenPort = XcvOpenPort;
    monitor.pfnXcvDataPort = XcvDataPort;
    monitor.pfnXcvClosePort = XcvClosePort;
    monitor.pfnShutdown = Shutdown;
    return monitor;
}

MONITOR2 g_monitor = MonitorTable();

}  // namespace
}  // namespace tavrolmon

// The spooler's one entry point: the table of the functions above. The
// monitor keeps no state of its own between calls, so its handle is the table.
extern "C" LPMONITOR2 WINAPI InitializePrintMonitor2(PMONITORINIT, PHANDLE monitor) {
    *monitor = reinterpret_cast<HANDLE>(&tavrolmon::g_monitor);
    return &tavrolmon::g_monitor;
}
