// SPDX-License-Identifier: AGPL-3.0-or-later
#include "job_process.h"

#include <userenv.h>

#include <atomic>
#include <vector>

#include "command_line.h"
#include "platform/wide_text.h"
#include "platform/win32/system_message.h"
#include "user_token.h"

namespace tavrolmon {

namespace {

// Runs one program per job and feeds it the job's bytes through a named pipe. Start makes the pipe
// before the process, because the program must be given its standard handles at creation. On
// success the object keeps the pipe's write end, the process handle and an event, and Write uses
// all three: it waits for the bytes to be taken, the program's end or the delay, whichever comes
// first. One event serves every write, so calls to Write must follow one another.
constexpr DWORD kPipeBufferBytes = 64 * 1024;

// A name no other pipe has: the process, the time and a counter.
std::wstring UniquePipeName() {
    // Two jobs can start within one clock tick; the counter still tells them apart, as in
    // 4120-5000-1 and 4120-5000-2.
    static std::atomic<unsigned> counter{0};
    return L"\\\\.\\pipe\\Tavrolmonnt-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
           std::to_wstring(GetTickCount64()) + L"-" + std::to_wstring(++counter);
}

// Our end writes overlapped, so every write can be given up on; the
// program's end is an ordinary inheritable handle for its standard input.
bool CreateJobPipe(UniqueFile& ours, UniqueFile& theirs) {
    const std::wstring name = UniquePipeName();
    // FILE_FLAG_FIRST_PIPE_INSTANCE makes the call fail if the name already exists, rather than
    // join a pipe made elsewhere. Our end gets no security attributes, so it is not inheritable: a
    // copy of it in the program would keep the input from ever ending.
    ours = UniqueFile(CreateNamedPipeW(
        name.c_str(), PIPE_ACCESS_OUTBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
        PIPE_TYPE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, kPipeBufferBytes, 0, 0,
        nullptr));
    if (!ours) return false;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    theirs =
        UniqueFile(CreateFileW(name.c_str(), GENERIC_READ, 0, &inherit, OPEN_EXISTING, 0, nullptr));
    return static_cast<bool>(theirs);
}

// The program's output has no reader. The null device swallows it, where a pipe that nobody
// empties would fill up and block the program.
UniqueFile NullDevice() {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return UniqueFile(CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  &inherit, OPEN_EXISTING, 0, nullptr));
}

// The program inherits its standard handles and nothing else of the process
// that prints, whatever that process left inheritable.
class InheritOnly {
public:
    InheritOnly(STARTUPINFOEXW& startup, HANDLE input, HANDLE output) : m_handles{input, output} {
        SIZE_T size = 0;
        // This call is expected to fail; it only reports how many bytes the list needs.
        InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
        m_storage.resize(size);
        auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(m_storage.data());
        if (!InitializeProcThreadAttributeList(list, 1, 0, &size)) return;
        // Kept before the update is tried, so the destructor releases the list even when the
        // update fails.
        m_list = list;
        // The list stores a pointer to `m_handles`, not the handles themselves, so the array is a
        // member and must outlive the process creation.
        if (UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, m_handles,
                                      sizeof m_handles, nullptr, nullptr)) {
            startup.lpAttributeList = list;
        }
    }
    ~InheritOnly() {
        if (m_list != nullptr) DeleteProcThreadAttributeList(m_list);
    }
    // A copy would hold a list that points into the other object and would release it a second
    // time.
    InheritOnly(const InheritOnly&) = delete;
    InheritOnly& operator=(const InheritOnly&) = delete;

private:
    HANDLE m_handles[2];
    std::vector<BYTE> m_storage;
    LPPROC_THREAD_ATTRIBUTE_LIST m_list = nullptr;
};

// Starts the program as the printing user on that user's desktop when the
// monitor runs in the spooler service, otherwise as the current user.
bool CreateJobProcess(const PortSettings& settings, std::wstring commandLine,
                      STARTUPINFOEXW& startupEx, PROCESS_INFORMATION& process) {
    STARTUPINFOW& startup = startupEx.StartupInfo;
    // "ShowWindow" decides whether a console program gets a console window;
    // the windows of a program with its own interface appear either way.
    const DWORD flags = CREATE_UNICODE_ENVIRONMENT | EXTENDED_STARTUPINFO_PRESENT |
                        (settings.showWindow ? CREATE_NEW_CONSOLE : CREATE_NO_WINDOW);
    const UniqueKernelHandle user = settings.runUser ? PrintingUserToken() : UniqueKernelHandle();
    if (!user) {
        // `commandLine` is this function's own copy because CreateProcessW may write into the
        // buffer it gets.
        return CreateProcessW(settings.command.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                              flags, nullptr, nullptr, &startup, &process);
    }
    // A service's own desktop is not the one the user sees, so the interactive one is named here.
    wchar_t desktop[] = L"winsta0\\default";
    startup.lpDesktop = desktop;
    void* environment = nullptr;
    // Without a block of the user's own, the null pointer gives the program the environment of the
    // monitor's process.
    if (!CreateEnvironmentBlock(&environment, user.Get(), FALSE)) environment = nullptr;
    const BOOL started =
        CreateProcessAsUserW(user.Get(), settings.command.c_str(), commandLine.data(), nullptr,
                             nullptr, TRUE, flags, environment, nullptr, &startup, &process);
    // Saved across the cleanup, which may change the last error that Start reads for its message.
    const DWORD error = GetLastError();
    if (environment != nullptr) DestroyEnvironmentBlock(environment);
    SetLastError(error);
    return started;
}

}  // namespace

JobProcess::JobProcess(UniqueFile pipe, UniqueKernelHandle process, DWORD stallMilliseconds)
    : m_pipe(std::move(pipe)),
      m_process(std::move(process)),
      m_written(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      m_stallMilliseconds(stallMilliseconds) {}

std::unique_ptr<JobProcess> JobProcess::Start(const PortSettings& settings,
                                              const std::wstring& documentName, DWORD& error,
                                              std::wstring& message) {
    if (IsBatchFile(U16FromWide(settings.command))) {
        error = ERROR_BAD_EXE_FORMAT;
        message = L"Cannot start " + settings.command +
                  L": the port's Command is a batch file, where cmd.exe would run parts of "
                  L"document names as commands. Point the Command at a program (.exe).";
        return nullptr;
    }
    UniqueFile ours;
    // Closes when Start returns. If this process kept a read handle, the pipe would stay unbroken
    // after the program had ended.
    UniqueFile theirs;
    const UniqueFile output = NullDevice();
    if (!CreateJobPipe(ours, theirs)) {
        error = GetLastError();
        message = L"Cannot pass the job to " + settings.command + L": " + SystemMessage(error);
        return nullptr;
    }
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = theirs.Get();
    startup.StartupInfo.hStdOutput = output.Get();
    startup.StartupInfo.hStdError = output.Get();
    // Declared after the handles it lists, so it is destroyed before they are closed.
    const InheritOnly inheritance(startup, theirs.Get(), output.Get());
    PROCESS_INFORMATION process{};
    const std::wstring commandLine =
        WideFromU16(JobCommandLine(U16FromWide(settings.command), U16FromWide(documentName)));
    if (!CreateJobProcess(settings, commandLine, startup, process)) {
        error = GetLastError();
        message = L"Cannot start " + settings.command + L": " + SystemMessage(error);
        return nullptr;
    }
    // The program's first thread is never waited for.
    const UniqueKernelHandle firstThread(process.hThread);
    // The delay becomes milliseconds: the default of 300 seconds gives 300,000. ReadPortSettings
    // caps the seconds, so the product fits a DWORD.
    auto job = std::unique_ptr<JobProcess>(new JobProcess(
        std::move(ours), UniqueKernelHandle(process.hProcess), settings.delaySeconds * 1000));
    // The program already runs at this point; dropping `job` closes the pipe, so it sees an empty
    // input.
    if (!job->m_written) {
        error = GetLastError();
        message = L"Cannot pass the job to " + settings.command + L": " + SystemMessage(error);
        return nullptr;
    }
    return job;
}

bool JobProcess::Write(const BYTE* data, DWORD size, DWORD& written) {
    written = 0;
    OVERLAPPED overlapped{};
    overlapped.hEvent = m_written.Get();
    ResetEvent(m_written.Get());
    if (!WriteFile(m_pipe.Get(), data, size, nullptr, &overlapped)) {
        if (GetLastError() != ERROR_IO_PENDING) return false;
        // When both are signalled the lower index wins, so a write that completed just as the
        // program ended still counts as done.
        const HANDLE waits[] = {m_written.Get(), m_process.Get()};
        const DWORD woken = WaitForMultipleObjects(2, waits, FALSE, m_stallMilliseconds);
        if (woken != WAIT_OBJECT_0) {
            // The system may still be using `overlapped`, which lives on this stack, and the
            // caller's data. Cancelling only asks it to stop, so the next call waits until it has
            // let go of both.
            CancelIo(m_pipe.Get());
            DWORD ignored = 0;
            GetOverlappedResult(m_pipe.Get(), &overlapped, &ignored, TRUE);
            // Set last, since the calls above may change it. WritePort tells a stalled program
            // from an ended one by ERROR_TIMEOUT.
            SetLastError(woken == WAIT_TIMEOUT ? ERROR_TIMEOUT : ERROR_BROKEN_PIPE);
            return false;
        }
    }
    // Reached by writes that finished at once and by those waited for; both get their byte count
    // here.
    return GetOverlappedResult(m_pipe.Get(), &overlapped, &written, TRUE) != FALSE;
}

}  // namespace tavrolmon
