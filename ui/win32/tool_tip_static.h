// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <windows.h>

#include <string>

#include "ui/win32/gdi.h"
#include "ui/win32/subclassed_window.h"

// A one-line label of a dialog template that paints its own text, cuts it
// with "..." when it is wider than the label, and then offers the whole
// text in a tool tip. Measuring and painting use the same font.
class CToolTipStatic : public SubclassedWindow {
public:
    // Stores the text; with a tip, updates it and repaints at once.
    void SetLabelText(const std::string& text);
    // Activates the tip with the whole text exactly when the text is cut;
    // false when no drawing context was to be had.
    bool UpdateTip();

    const std::string& fullText() const { return m_fullText; }
    bool tipReady() const { return m_tipReady; }
    bool tipActive() const { return m_tipActive; }
    // The text the tip holds for the label.
    std::string TipText() const;

protected:
    void PreSubclassWindow() override;
    bool WindowProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void Paint();
    void EraseBackground(HDC dc);
    // The label's own font when it had one, else none: the context's default.
    HFONT MeasuringFont() const { return m_labelFont.Get(); }
    void SetTipText(const std::string& text);

    std::string m_fullText;
    COLORREF m_textColor = RGB(0, 0, 0);
    HWND m_tipCtrl = nullptr;  // owned by the label, destroyed with it
    bool m_tipReady = false;
    bool m_tipActive = false;
    UniqueFont m_labelFont;  // a copy, made only when the label had a font
};
