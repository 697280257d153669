// SPDX-License-Identifier: AGPL-3.0-or-later
#include "interactive_setup.h"

#include "dialog_answers.h"
#include "setup_runs.h"

namespace kestrum::testing {

namespace {

// The controls of the setup's window and pages that the tests use.
constexpr int kPageArea = 1018;
constexpr int kFolderField = 1019;
constexpr int kProgressBar = 1004;

// Also bounds the wait for a terminated setup to go away; the installation and the exit have their
// own limit, kProgramMilliseconds.
constexpr DWORD kWindowMilliseconds = 60000;
constexpr DWORD kPollMilliseconds = 100;
constexpr UINT kAnswerMilliseconds = 5000;

// Asks `find` until it gives a window, `milliseconds` at most.
template <typename Find>
HWND Poll(Find find, DWORD milliseconds = kWindowMilliseconds) {
    // The deadline is checked after a failed try, so `find` runs at least once and once more after
    // the last sleep.
    const ULONGLONG deadline = GetTickCount64() + milliseconds;
    for (;;) {
        if (const HWND found = find()) return found;
        if (GetTickCount64() >= deadline) return nullptr;
        Sleep(kPollMilliseconds);
    }
}

struct WindowSearch {
    DWORD process;
    HWND owner;  // the window that owns the one looked for; none for the setup's own
    HWND found = nullptr;
};

// Returning TRUE goes on to the next window, FALSE ends the enumeration. The page area must be
// present when no owner is given and absent when one is, so a search for a message box skips a
// window with pages, and a search for the setup skips a plain dialog.
BOOL CALLBACK VisitTopWindow(HWND window, LPARAM context) {
    auto& search = *reinterpret_cast<WindowSearch*>(context);
    const bool isSetupWindow = GetDlgItem(window, kPageArea) != nullptr;
    if (!IsShownDialog(window, search.process) || GetWindow(window, GW_OWNER) != search.owner ||
        isSetupWindow == (search.owner != nullptr)) {
        return TRUE;
    }
    search.found = window;
    return FALSE;
}

// The result is read from the search, because EnumWindows also returns FALSE when the callback
// stops it on a match.
HWND TopWindow(DWORD process, HWND owner) {
    WindowSearch search{process, owner};
    EnumWindows(VisitTopWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

struct ControlSearch {
    int id;
    HWND found = nullptr;
};

// Hidden controls are passed over, so an id found on a page not currently shown doesn't count.
BOOL CALLBACK VisitControl(HWND control, LPARAM context) {
    auto& search = *reinterpret_cast<ControlSearch*>(context);
    if (GetDlgCtrlID(control) != search.id || !IsWindowVisible(control)) return TRUE;
    search.found = control;
    return FALSE;
}

// A shown control of the page the window shows.
HWND PageControl(HWND window, int id) {
    ControlSearch search{id};
    // With a null parent EnumChildWindows would go through the desktop's top-level windows
    // instead.
    if (window != nullptr)
        EnumChildWindows(window, VisitControl, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace

// Sends WM_GETTEXT itself because GetWindowText can't read a control of another process. Text
// beyond 1023 characters is cut off, and a window that doesn't answer in time gives the same empty
// string as one without text.
std::wstring TextOf(HWND window) {
    wchar_t text[1024] = {};
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text),
                             SMTO_ABORTIFHUNG, kAnswerMilliseconds, &length)) {
        return L"";
    }
    return std::wstring(text, length);
}

// Posting returns before the box has handled the click; WaitForAnswerTaken waits for that.
void Answer(HWND box, int button) {
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
}

InteractiveSetup::InteractiveSetup(const std::wstring& folder) {
    // /D must come last and unquoted.
    std::wstring commandLine = L"\"" + SetupProgram() + L"\" /D=" + folder;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // CreateProcessW may write to the command line, so it gets the string's own mutable buffer.
    CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                   &startup, &m_process);
}

InteractiveSetup::~InteractiveSetup() {
    if (m_process.hProcess == nullptr) return;
    if (WaitForSingleObject(m_process.hProcess, 0) != WAIT_OBJECT_0) {
        TerminateProcess(m_process.hProcess, 1);
        // TerminateProcess only starts the ending, so this waits until the process is really gone.
        WaitForSingleObject(m_process.hProcess, kWindowMilliseconds);
    }
    CloseHandle(m_process.hThread);
    CloseHandle(m_process.hProcess);
}

// The handle is kept once found; a failed search isn't, so the next call polls again.
HWND InteractiveSetup::Window() {
    if (m_window == nullptr && m_process.hProcess != nullptr) {
        m_window = Poll([this] { return TopWindow(m_process.dwProcessId, nullptr); });
    }
    return m_window;
}

// Nothing means the field isn't shown now: the call waits for the window, not for the page.
std::optional<std::wstring> InteractiveSetup::DirectoryPageFolder() {
    const HWND field = PageControl(Window(), kFolderField);
    if (field == nullptr) return std::nullopt;
    return TextOf(field);
}

bool InteractiveSetup::ChooseFolder(const std::wstring& folder) {
    const HWND field = PageControl(Window(), kFolderField);
    DWORD_PTR taken = 0;
    // Two results count: the message was answered in time, and the field itself reported the text
    // as set.
    return field != nullptr &&
           SendMessageTimeoutW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(folder.c_str()),
                               SMTO_ABORTIFHUNG, kAnswerMilliseconds, &taken) != 0 &&
           taken == TRUE;
}

void InteractiveSetup::Press(int button) {
    PostMessageW(Window(), WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
}

HWND InteractiveSetup::WaitForMessageBox() {
    // This call also fills m_window. With a null owner, the search below would find the setup's
    // own window instead of a box.
    if (Window() == nullptr) return nullptr;
    return Poll([this] { return TopWindow(m_process.dwProcessId, m_window); });
}

// Looks once without waiting, and relies on an earlier call having found the window.
std::wstring InteractiveSetup::ShownMessage() const {
    const HWND box = m_window ? TopWindow(m_process.dwProcessId, m_window) : nullptr;
    return box ? TextOf(GetDlgItem(box, kMessageText)) : L"";
}

bool InteractiveSetup::WaitForAnswerTaken(HWND box) {
    // Poll stops on a non-null handle, so the box's old handle serves as the sign that it is gone.
    const bool closed = Poll([box] { return IsWindow(box) ? nullptr : box; }) != nullptr;
    // The window's thread takes a message sent to it only once it waits for
    // messages again, which is after the step the answer was part of.
    DWORD_PTR ignored = 0;
    return closed && SendMessageTimeoutW(Window(), WM_NULL, 0, 0, SMTO_ABORTIFHUNG,
                                         kAnswerMilliseconds, &ignored) != 0;
}

std::optional<std::wstring> InteractiveSetup::WaitForInstallingToEnd() {
    const HWND close = Poll(
        [this] {
            // An enabled button alone proves nothing, as other pages may have one too; the visible
            // progress bar ties it to the installing page.
            const HWND button = GetDlgItem(Window(), IDOK);
            return PageControl(Window(), kProgressBar) != nullptr && IsWindowEnabled(button)
                       ? button
                       : nullptr;
        },
        kProgramMilliseconds);
    if (close == nullptr) return std::nullopt;
    return TextOf(close);
}

// Nothing covers a setup that never started, one still running at the limit, and an unreadable
// exit code.
std::optional<DWORD> InteractiveSetup::WaitForEnd() {
    DWORD exitCode = 0;
    if (m_process.hProcess == nullptr ||
        WaitForSingleObject(m_process.hProcess, kProgramMilliseconds) != WAIT_OBJECT_0 ||
        !GetExitCodeProcess(m_process.hProcess, &exitCode)) {
        return std::nullopt;
    }
    return exitCode;
}

}  // namespace kestrum::testing
