// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <windows.h>

#include <string>

#include "ui/progress_presenter.h"
#include "ui/win32/template_image.h"
#include "ui/win32/ui_handles.h"

// The small window that takes the options dialog's place while a long job
// converts, built from ProgressWindowTemplate(). A modeless dialog on the
// program's thread, which waits for its messages while Ghostscript runs on a
// thread of its own.
class Win32ProgressView : public ProgressView {
public:
    Win32ProgressView();
    Win32ProgressView(const Win32ProgressView&) = delete;
    Win32ProgressView& operator=(const Win32ProgressView&) = delete;

    void Open(CommandTarget& target) override;
    void Show() override;
    void SetText(int id, const std::string& text) override;
    void Enable(int id, bool enabled) override;
    void HandleEvents(ProgressRules::Clock::duration longest) override;
    void Wake() override;
    void Close() override;

private:
    static INT_PTR CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    TemplateImage m_image;
    HICON m_icon;
    UniqueWindow m_window;
    CommandTarget* m_target = nullptr;
    DWORD m_thread = GetCurrentThreadId();
};
