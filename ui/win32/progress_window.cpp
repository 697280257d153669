// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ui/win32/progress_window.h"

#include <chrono>

#include "platform/wide_text.h"
#include "ui/dialog_templates.h"

namespace {

// Shows a modeless dialog and handles its thread's messages in slices, so the window stays
// responsive during a long job. Open creates the window, Show makes it visible, HandleEvents waits
// and then empties the queue, and Wake cuts that wait short. A cancel travels from Procedure to
// the target given to Open, which must therefore outlive the window. If the window could not be
// created, Show, SetText and Enable do nothing, while HandleEvents still handles the thread's
// messages.
constexpr int kIconResource = 128;

}  // namespace

Win32ProgressView::Win32ProgressView()
    : m_image(ProgressWindowTemplate()),
      m_icon(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kIconResource))) {}

void Win32ProgressView::Open(CommandTarget& target) {
    m_target = &target;
    // The object's address comes back as the lParam of WM_INITDIALOG, where Procedure stores it.
    m_window =
        UniqueWindow(CreateDialogIndirectParamW(GetModuleHandleW(nullptr), m_image.Get(), nullptr,
                                                Procedure, reinterpret_cast<LPARAM>(this)));
    if (!m_window) return;
    SendMessageW(m_window.Get(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_icon));
    SendMessageW(m_window.Get(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_icon));
}

// The template's style lacks WS_VISIBLE, so the window stays hidden until this call and can be
// filled in first.
void Win32ProgressView::Show() {
    if (m_window)
        SetWindowPos(m_window.Get(), HWND_TOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
}

void Win32ProgressView::SetText(int id, const std::string& text) {
    if (m_window) SetDlgItemTextW(m_window.Get(), id, WideFromUtf8(text).c_str());
}

void Win32ProgressView::Enable(int id, bool enabled) {
    if (m_window) EnableWindow(GetDlgItem(m_window.Get(), id), enabled ? TRUE : FALSE);
}

void Win32ProgressView::HandleEvents(ProgressRules::Clock::duration longest) {
    // Rounded up, so 0.4 ms waits 1 ms instead of turning into no wait at all. Zero or less skips
    // the wait and only empties the queue.
    const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(longest).count();
    // MWMO_INPUTAVAILABLE ends the wait also for input that was already seen but is still in the
    // queue.
    if (milliseconds > 0)
        MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(milliseconds), QS_ALLINPUT,
                                    MWMO_INPUTAVAILABLE);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        // The quit belongs to the loop that runs once the conversion is over.
        if (message.message == WM_QUIT) {
            // PM_REMOVE has already taken the message out, so it is posted again, and returning at
            // once keeps this loop from taking it a second time.
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        // Handles Tab, Enter and Escape, and dispatches what it accepts, so such a message must
        // not be dispatched again. The window is tested each time because a dispatched command may
        // have closed it.
        if (m_window && IsDialogMessageW(m_window.Get(), &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// A message of no window, which the loop above takes and drops.
void Win32ProgressView::Wake() {
    // m_thread is the thread that constructed the object, so that same thread has to run
    // HandleEvents; the call itself may come from another one.
    PostThreadMessageW(m_thread, WM_NULL, 0, 0);
}

void Win32ProgressView::Close() {
    m_window = UniqueWindow();
}

// Cancel, Escape and the close box all arrive as IDCANCEL.
INT_PTR CALLBACK Win32ProgressView::Procedure(HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(window, GWLP_USERDATA, lParam);
        return TRUE;
    }
    // Still null for messages that arrive before WM_INITDIALOG, such as WM_SETFONT.
    auto* view = reinterpret_cast<Win32ProgressView*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (view == nullptr || message != WM_COMMAND || LOWORD(wParam) != IDCANCEL) return FALSE;
    // Only reports the wish; the window stays open until Close.
    view->m_target->OnCommand(ctl::kCancel);
    return TRUE;
}
