// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ui/win32/progress_window.h"

#include <chrono>

#include "platform/wide_text.h"
#include "ui/product_name.h"

namespace {

constexpr int kIconResource = 128;

// A title too long for the window ends in "...": the summary label's style.
const DialogTemplate& ProgressTemplate() {
    static const DialogTemplate dialogTemplate{
        kProductName,
        220,
        58,
        {
            {Win32ProgressView::kTitleId, ControlKind::SummaryLabel, "", {7, 7, 206, 9}},
            {Win32ProgressView::kPagesId, ControlKind::Label, "", {7, 20, 206, 9}},
            {IDCANCEL, ControlKind::Button, "Cancel", {163, 37, 50, 14}},
        },
        // The options dialog is hidden meanwhile: this window holds the
        // program's place in the task bar.
        true,
    };
    return dialogTemplate;
}

void SetText(HWND window, int id, const std::string& text) {
    SetDlgItemTextW(window, id, WideFromUtf8(text).c_str());
}

}  // namespace

Win32ProgressView::Win32ProgressView()
    : m_image(ProgressTemplate()),
      m_icon(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kIconResource))) {}

void Win32ProgressView::Open(const std::string& title) {
    m_cancelRequested = false;
    m_window =
        UniqueWindow(CreateDialogIndirectParamW(GetModuleHandleW(nullptr), m_image.Get(), nullptr,
                                                Procedure, reinterpret_cast<LPARAM>(this)));
    if (!m_window) return;
    SendMessageW(m_window.Get(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_icon));
    SendMessageW(m_window.Get(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_icon));
    SetText(m_window.Get(), kTitleId, title);
    SetWindowPos(m_window.Get(), HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
}

void Win32ProgressView::ShowPages(const std::string& pages) {
    if (m_window) SetText(m_window.Get(), kPagesId, pages);
}

void Win32ProgressView::HandleEvents(ProgressRules::Clock::duration longest) {
    const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(longest).count();
    if (milliseconds > 0)
        MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(milliseconds), QS_ALLINPUT,
                                    MWMO_INPUTAVAILABLE);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        // The quit belongs to the loop that runs once the conversion is over.
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        if (m_window && IsDialogMessageW(m_window.Get(), &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// A message of no window, which the loop above takes and drops.
void Win32ProgressView::Wake() {
    PostThreadMessageW(m_thread, WM_NULL, 0, 0);
}

void Win32ProgressView::Close() {
    m_window = UniqueWindow();
}

void Win32ProgressView::OnCancel() {
    m_cancelRequested = true;
    SetText(m_window.Get(), kPagesId, ProgressRules::CancellingText());
    EnableWindow(GetDlgItem(m_window.Get(), IDCANCEL), FALSE);
}

// Cancel, Escape and the close box all arrive as IDCANCEL.
INT_PTR CALLBACK Win32ProgressView::Procedure(HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(window, GWLP_USERDATA, lParam);
        return TRUE;
    }
    auto* view = reinterpret_cast<Win32ProgressView*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (view == nullptr || message != WM_COMMAND || LOWORD(wParam) != IDCANCEL) return FALSE;
    if (!view->m_cancelRequested) view->OnCancel();
    return TRUE;
}
