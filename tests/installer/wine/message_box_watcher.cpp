// SPDX-License-Identifier: AGPL-3.0-or-later
#include "message_box_watcher.h"

#include <cstring>
#include <iterator>

#include "platform/wide_text.h"

namespace kestrum::testing {

namespace {

// A background thread polls the top-level windows and hands each visible dialog of the watched
// process to Dismiss, which records it and posts OK. A mutex guards the list and the set of
// handles, as tests read the list meanwhile. The destructor ends the polling and joins the thread.
constexpr int kMessageTextId = 0xFFFF;  // the static control that holds a message box's text
constexpr DWORD kPollMilliseconds = 50;

// UTF-8, so a message naming a path beyond the code page reads as shown.
std::string WindowText(HWND window) {
    wchar_t text[1024] = {};
    GetWindowTextW(window, text, static_cast<int>(std::size(text)));
    return Utf8FromWide(text);
}

}  // namespace

// m_thread is declared last, so the mutex, the containers and m_stop exist before the thread uses
// them.
MessageBoxWatcher::MessageBoxWatcher(DWORD process)
    : m_process(process), m_thread([this] {
          while (!m_stop) {
              EnumWindows(&Visit, reinterpret_cast<LPARAM>(this));
              Sleep(kPollMilliseconds);
          }
      }) {}

MessageBoxWatcher::~MessageBoxWatcher() {
    m_stop = true;
    m_thread.join();
}

std::vector<SeenBox> MessageBoxWatcher::Boxes() const {
    std::lock_guard lock(m_mutex);
    return m_boxes;
}

BOOL CALLBACK MessageBoxWatcher::Visit(HWND window, LPARAM watcher) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    char windowClass[16] = {};
    GetClassNameA(window, windowClass, sizeof windowClass);
    auto* self = reinterpret_cast<MessageBoxWatcher*>(watcher);
    if (process == self->m_process && std::strcmp(windowClass, "#32770") == 0 &&
        IsWindowVisible(window)) {
        self->Dismiss(window);
    }
    return TRUE;
}

void MessageBoxWatcher::Dismiss(HWND box) {
    {
        std::lock_guard lock(m_mutex);
        // A box still open at the next poll is already in the set, so it is not recorded twice.
        if (!m_dismissed.insert(box).second) return;
    }
    // Reading text can wait on the box's thread, so the lock is released first.
    SeenBox seen{WindowText(box), WindowText(GetDlgItem(box, kMessageTextId))};
    {
        std::lock_guard lock(m_mutex);
        m_boxes.push_back(seen);
    }
    // Posted only after the box is recorded, so code waiting on the box finds it in Boxes().
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

std::string BoxTexts(const std::vector<SeenBox>& boxes) {
    std::string texts;
    for (const SeenBox& box : boxes) texts += "[" + box.text + "] ";
    return texts;
}

}  // namespace kestrum::testing
