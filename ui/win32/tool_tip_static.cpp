// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ui/win32/tool_tip_static.h"

#include <commctrl.h>

#include <algorithm>

#include "platform/wide_text.h"
#include "ui/win32/window_text.h"

namespace {

// Draws a label's text itself, shortened when it is too wide, and offers the whole text in a tool
// tip in that case. PreSubclassWindow copies the font, creates the tip and registers the label
// with it; SetLabelText then replaces m_fullText, UpdateTip measures it again and a repaint draws
// it. UpdateTip and Paint have to use the same font and client width, or the tip would disagree
// with what is drawn. m_tipReady guards the calls to the tip, and painting works without one.
constexpr UINT_PTR kToolId = 1;

// Copies as much of `text` as fits, with its zero; the characters copied.
LRESULT CopyText(const std::string& text, wchar_t* buffer, WPARAM size) {
    // The size includes the closing zero: with size 5, "Settings" is copied as "Sett" and 4 is
    // returned.
    if (buffer == nullptr || size == 0) return 0;
    const std::wstring wide = WideFromUtf8(text).substr(0, size - 1);
    std::copy(wide.begin(), wide.end(), buffer);
    buffer[wide.size()] = L'\0';
    return static_cast<LRESULT>(wide.size());
}

// The tip finds a tool by hwnd and uId together, so adding, updating and reading must all use this
// same pair.
TOOLINFOW ToolOf(HWND label) {
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = label;
    tool.uId = kToolId;
    return tool;
}

}  // namespace

void CToolTipStatic::PreSubclassWindow() {
    const HWND label = Window();
    // Without SS_NOTIFY a static control is transparent to the mouse, and there would be no mouse
    // messages to relay to the tip.
    SetWindowLongPtrW(label, GWL_STYLE, GetWindowLongPtrW(label, GWL_STYLE) | SS_NOTIFY);
    if (const auto font = reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0))) {
        LOGFONTW description{};
        // With a copy, m_labelFont does not depend on how long the original font lives.
        if (GetObjectW(font, sizeof description, &description) == sizeof description) {
            m_labelFont = UniqueFont(CreateFontIndirectW(&description));
        }
    }
    RECT client{};
    GetClientRect(label, &client);
    m_tipCtrl = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, label, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    if (m_tipCtrl == nullptr) return;
    // A text set before attaching wins over the template's. This has to be read before the
    // subclass is installed, since WM_GETTEXT is answered from m_fullText afterwards.
    if (m_fullText.empty()) m_fullText = WindowText(label);
    TOOLINFOW tool = ToolOf(label);
    tool.rect = client;
    std::wstring text = WideFromUtf8(m_fullText);
    tool.lpszText = text.data();
    if (SendMessageW(m_tipCtrl, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool))) {
        // Set before the call, because UpdateTip returns at once without it.
        m_tipReady = true;
        UpdateTip();
    }
}

bool CToolTipStatic::UpdateTip() {
    if (!m_tipReady) return true;
    int needed = 0;
    {
        // The inner block ends the use of the context before any message is sent to the tip.
        const WindowDc dc(Window());
        if (dc.Get() == nullptr) return false;
        const auto font = SelectedFont(dc.Get(), MeasuringFont());
        needed = NeededWidth(m_fullText, GdiMeasure(dc.Get()));
    }
    RECT client{};
    GetClientRect(Window(), &client);
    m_tipActive = TextIsCut(needed, client.right);
    // When the text fits, the tip is emptied as well as deactivated, so TipText does not return an
    // outdated text.
    SetTipText(m_tipActive ? m_fullText : std::string());
    SendMessageW(m_tipCtrl, TTM_ACTIVATE, m_tipActive ? TRUE : FALSE, 0);
    return true;
}

void CToolTipStatic::SetTipText(const std::string& text) {
    TOOLINFOW tool = ToolOf(Window());
    std::wstring wide = WideFromUtf8(text);
    tool.lpszText = wide.data();
    SendMessageW(m_tipCtrl, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

std::string CToolTipStatic::TipText() const {
    if (!m_tipReady) return {};
    wchar_t text[1024] = {};
    TOOLINFOW tool = ToolOf(Window());
    tool.lpszText = text;
    SendMessageW(m_tipCtrl, TTM_GETTEXTW, std::size(text), reinterpret_cast<LPARAM>(&tool));
    return Utf8FromWide(text);
}

void CToolTipStatic::SetLabelText(const std::string& text) {
    m_fullText = text;
    if (!m_tipReady) return;
    UpdateTip();
    Repaint();
}

// The label paints no background of its own: the dialog's shows through.
void CToolTipStatic::EraseBackground(HDC dc) {
    const HWND parent = GetParent(Window());
    // Asks the parent for its brush as an ordinary static control would. The brush stays the
    // parent's and is not deleted here; a null answer falls back to a system brush, which needs no
    // deleting either.
    const auto brush = reinterpret_cast<HBRUSH>(SendMessageW(parent, WM_CTLCOLORSTATIC,
                                                             reinterpret_cast<WPARAM>(dc),
                                                             reinterpret_cast<LPARAM>(Window())));
    RECT client{};
    GetClientRect(Window(), &client);
    FillRect(dc, &client, brush != nullptr ? brush : GetSysColorBrush(COLOR_3DFACE));
}

void CToolTipStatic::Paint() {
    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(Window(), &paint);
    RECT client{};
    GetClientRect(Window(), &client);
    const int previousMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF previousColor = SetTextColor(dc, m_textColor);
    {
        // The block puts the previous font back before EndPaint releases the context.
        const auto font = SelectedFont(dc, MeasuringFont());
        // DT_NOPREFIX draws an ampersand as it is instead of underlining the next character.
        DrawUtf8Text(dc, CutWithEllipsis(m_fullText, client.right, GdiMeasure(dc)), client,
                     DT_LEFT | DT_TOP | DT_NOPREFIX);
    }
    SetTextColor(dc, previousColor);
    SetBkMode(dc, previousMode);
    EndPaint(Window(), &paint);
}

bool CToolTipStatic::WindowProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (m_tipReady && message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) {
        // The tool is registered without TTF_SUBCLASS, so the tip sees the mouse only through
        // these relayed messages. The message then continues to the control as usual.
        MSG relayed{Window(), message, wParam, lParam, static_cast<DWORD>(GetMessageTime()), {}};
        SendMessageW(m_tipCtrl, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
    }
    switch (message) {
        case WM_PAINT:
            Paint();
            result = 0;
            return true;
        // Screen readers (and tests) read what the label shows, which is
        // not the window text the label was made with.
        case WM_GETTEXTLENGTH:
            // Counted in UTF-16 units without the closing zero, to match what CopyText returns for
            // a large enough buffer.
            result = static_cast<LRESULT>(WideFromUtf8(m_fullText).size());
            return true;
        case WM_GETTEXT:
            result = CopyText(m_fullText, reinterpret_cast<wchar_t*>(lParam), wParam);
            return true;
        case WM_ERASEBKGND:
            EraseBackground(reinterpret_cast<HDC>(wParam));
            // Nonzero tells the system that the background has been erased.
            result = 1;
            return true;
        default:
            return false;
    }
}
