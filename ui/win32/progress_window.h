// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <windows.h>

#include <string>

#include "ui/progress_presenter.h"
#include "ui/win32/template_image.h"
#include "ui/win32/ui_handles.h"

// The small window that takes the options dialog's place while a long job
// converts: the document's title, the pages so far and Cancel. A modeless
// dialog on the program's thread, which waits for its messages while
// Ghostscript runs on a thread of its own.
class Win32ProgressView : public ProgressView {
public:
    // Its controls besides Cancel (IDCANCEL).
    static constexpr int kTitleId = 1101;
    static constexpr int kPagesId = 1102;

    Win32ProgressView();
    Win32ProgressView(const Win32ProgressView&) = delete;
    Win32ProgressView& operator=(const Win32ProgressView&) = delete;

    void Open(const std::string& title) override;
    void ShowPages(const std::string& pages) override;
    void HandleEvents(ProgressRules::Clock::duration longest) override;
    void Wake() override;
    bool CancelRequested() const override { return m_cancelRequested; }
    void Close() override;

private:
    static INT_PTR CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void OnCancel();

    TemplateImage m_image;
    HICON m_icon;
    UniqueWindow m_window;
    bool m_cancelRequested = false;
    DWORD m_thread = GetCurrentThreadId();
};
