// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <windows.h>

#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace kestrum::testing {

struct SeenBox {
    std::string caption;
    std::string text;
};

// While it lives, finds every message box the process shows (this one
// unless told another), keeps its caption and text and presses its OK button,
// so no test waits on a modal box.
class MessageBoxWatcher {
public:
    explicit MessageBoxWatcher(DWORD process = GetCurrentProcessId());
    ~MessageBoxWatcher();
    MessageBoxWatcher(const MessageBoxWatcher&) = delete;
    MessageBoxWatcher& operator=(const MessageBoxWatcher&) = delete;

    std::vector<SeenBox> Boxes() const;

private:
    static BOOL CALLBACK Visit(HWND window, LPARAM watcher);
    void Dismiss(HWND box);

    const DWORD m_process;
    mutable std::mutex m_mutex;
    std::vector<SeenBox> m_boxes;
    std::set<HWND> m_dismissed;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// The texts of the boxes seen, to say why a call or a run failed.
std::string BoxTexts(const std::vector<SeenBox>& boxes);

}  // namespace kestrum::testing
