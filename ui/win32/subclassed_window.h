// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <windows.h>

// A control of a dialog template taken over by a class of ours: its
// messages come to WindowProc first, then to the control's own procedure.
// The take-over ends with the window, and at the latest with the object.
class SubclassedWindow {
public:
    SubclassedWindow() = default;
    SubclassedWindow(const SubclassedWindow&) = delete;
    SubclassedWindow& operator=(const SubclassedWindow&) = delete;
    virtual ~SubclassedWindow();

    // Attaches to control `id` of `dialog`; PreSubclassWindow runs first.
    bool SubclassDlgItem(int id, HWND dialog);
    HWND Window() const { return m_window; }

protected:
    virtual void PreSubclassWindow() {}
    // True when the message was handled, with its result in `result`.
    virtual bool WindowProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) = 0;
    // The control's own handling of a message.
    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam);
    // Repaints the whole control, its background erased first.
    void Repaint();

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR, DWORD_PTR self);
    void Detach();

    HWND m_window = nullptr;
};
