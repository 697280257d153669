// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "ui/label_fit.h"
#include "ui/win32/ui_handles.h"

// Selects an object into a device context for one drawing step and puts the
// previous one back.
class SelectedObject {
public:
    SelectedObject(HDC dc, HGDIOBJ object) : m_dc(dc), m_previous(SelectObject(dc, object)) {}
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;
    ~SelectedObject() { SelectObject(m_dc, m_previous); }

private:
    HDC m_dc;
    HGDIOBJ m_previous;
};

// Selects `font` when there is one, for the length of a drawing step; none
// leaves the context's own font.
inline std::optional<SelectedObject> SelectedFont(HDC dc, HFONT font) {
    if (font == nullptr) return std::nullopt;
    return std::optional<SelectedObject>(std::in_place, dc, font);
}

// A window's drawing context, for measuring outside a paint.
class WindowDc {
public:
    explicit WindowDc(HWND window) : m_window(window), m_dc(GetDC(window)) {}
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    ~WindowDc() {
        if (m_dc != nullptr) ReleaseDC(m_window, m_dc);
    }
    HDC Get() const { return m_dc; }

private:
    HWND m_window;
    HDC m_dc;
};

// Widths as the font selected into `dc` draws the texts.
TextMeasure GdiMeasure(HDC dc);

// Draws a UTF-8 text with DrawTextW.
void DrawUtf8Text(HDC dc, const std::string& text, RECT place, UINT format);
