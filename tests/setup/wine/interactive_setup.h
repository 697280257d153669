// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace kestrum::testing {

// The setup program run as a user runs it, not silent, its windows found
// and driven by messages. Every wait has a deadline: a window that never
// shows gives null, never a test that hangs. The setup is killed with the
// object when it still runs.
class InteractiveSetup {
public:
    // The directory page proposes `folder`.
    explicit InteractiveSetup(const std::wstring& folder);
    ~InteractiveSetup();
    InteractiveSetup(const InteractiveSetup&) = delete;
    InteractiveSetup& operator=(const InteractiveSetup&) = delete;

    // The setup's own window, once shown.
    HWND Window();
    // The folder in the directory page's field while that page is shown.
    std::optional<std::wstring> DirectoryPageFolder();
    // Types a folder into the directory page's field; whether it took it.
    bool ChooseFolder(const std::wstring& folder);
    // A button of the setup's window, as if clicked: IDOK goes on (Next,
    // Install, Close), IDCANCEL cancels.
    void Press(int button);
    // The message box the setup shows over its window, once shown.
    HWND WaitForMessageBox();
    // The text of a message box shown now, for a failure to name what the
    // setup waits for; empty when none is.
    std::wstring ShownMessage() const;
    // Whether the message box is gone and the setup has done what its
    // answer asked for.
    bool WaitForAnswerTaken(HWND box);
    // Once the installation page has ended, the text of the button that
    // closes the setup.
    std::optional<std::wstring> WaitForInstallingToEnd();
    // The exit code, once the setup has ended.
    std::optional<DWORD> WaitForEnd();

private:
    PROCESS_INFORMATION m_process{};
    HWND m_window = nullptr;
};

// The static control that holds a message box's text.
inline constexpr int kMessageText = 0xFFFF;

// What a window or control shows; empty when it does not answer in time.
std::wstring TextOf(HWND window);
// Answers a message box with one of its buttons (IDOK, IDYES, IDNO).
void Answer(HWND box, int button);

}  // namespace kestrum::testing
