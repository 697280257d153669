// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ui/win32/cool_btn.h"

#include <windowsx.h>

#include "platform/wide_text.h"
#include "ui/win32/gdi.h"
#include "ui/win32/window_text.h"

namespace {

// Runs and paints a button that is split into a face and an arrow part. WindowProc passes mouse
// messages to m_state, which decides what they mean, and DrawItem paints from that state with
// positions from LayOutMenuButton. A press on the arrow shows the menu and returns only when it
// has closed; a press on the face sends its command when the mouse button is released. State
// changes are followed by Repaint, since Windows does not know of them.
void DrawLine(HDC dc, int fromX, int fromY, int toX, int toY, int colorIndex) {
    // The pen is declared before the selection, so it is destroyed after it: the context has its
    // old pen back before this one goes.
    const UniquePen pen(CreatePen(PS_SOLID, 1, GetSysColor(colorIndex)));
    const SelectedObject selected(dc, pen.Get());
    MoveToEx(dc, fromX, fromY, nullptr);
    // LineTo leaves out the end point: from x 3 to x 6 it draws pixels 3, 4 and 5.
    LineTo(dc, toX, toY);
}

}  // namespace

CCoolBtn::CCoolBtn() : m_popupMenu(CreatePopupMenu()) {}

bool CCoolBtn::AddMenuItem(int commandId, const std::string& text) {
    if (!m_popupMenu) return false;
    if (!AppendMenuW(m_popupMenu.Get(), MF_STRING, static_cast<UINT_PTR>(commandId),
                     WideFromUtf8(text).c_str()))
        return false;
    // The state hears of an item only once the menu really has it.
    m_state.MenuItemAdded();
    return true;
}

bool CCoolBtn::Create(const std::string& caption, DWORD style, const RECT& place, HWND parent,
                      int id) {
    // The rectangle holds edges while the call wants sizes: left 10 and right 85 give a width of
    // 75. For a child window the menu parameter carries the control's id.
    const HWND button = CreateWindowExW(
        0, L"BUTTON", WideFromUtf8(caption).c_str(), style | BS_OWNERDRAW, place.left, place.top,
        place.right - place.left, place.bottom - place.top, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    if (button == nullptr) return false;
    m_commandTarget = parent;
    return SubclassDlgItem(id, parent);
}

void CCoolBtn::PreSubclassWindow() {
    const HWND button = Window();
    const LONG_PTR style = GetWindowLongPtrW(button, GWL_STYLE);
    // The button type is one number in the low bits, not a set of flags, so the old type is
    // cleared first. Type 4 combined with BS_OWNERDRAW, 11, would otherwise give 15.
    SetWindowLongPtrW(button, GWL_STYLE,
                      (style & ~static_cast<LONG_PTR>(BS_TYPEMASK)) | BS_OWNERDRAW);
}

// True means the press is dealt with and `result` is the answer; false lets the button's own
// handling follow.
bool CCoolBtn::Press(LPARAM at, LRESULT& result) {
    RECT window{};
    GetWindowRect(Window(), &window);
    switch (m_state.Press(GET_X_LPARAM(at), window.right - window.left)) {
        case MenuButtonState::PressResult::ClosedMenu:
            Repaint();
            result = 0;
            return true;
        case MenuButtonState::PressResult::OpenMenu:
            SetFocus(Window());
            Repaint();
            // The repaint before this shows the button with its menu open. The call blocks until
            // the menu closes, and only then may MenuClosed and the last repaint end that look.
            ShowMenu();
            m_state.MenuClosed();
            Repaint();
            result = 0;
            return true;
        case MenuButtonState::PressResult::PressFace:
            Repaint();
            // The button's own handling has to run here: it captures the mouse, so that moves and
            // the release arrive even from outside the button.
            return false;
    }
    return false;
}

void CCoolBtn::ShowMenu() {
    RECT window{};
    GetWindowRect(Window(), &window);
    // Returns when the menu has closed; a chosen item's command goes to
    // the target as a menu command.
    TrackPopupMenu(m_popupMenu.Get(), TPM_LEFTALIGN | TPM_LEFTBUTTON, window.left, window.bottom, 0,
                   m_commandTarget, nullptr);
}

bool CCoolBtn::WindowProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
        case WM_LBUTTONDOWN:
        // The second press of a quick pair arrives as a double click; without this case it would
        // bypass the state.
        case WM_LBUTTONDBLCLK:
            return Press(lParam, result);
        case WM_LBUTTONUP:
            if (m_state.Release()) {
                // With the capture released first, the button's own handling
                // that follows sends no second command.
                ReleaseCapture();
                Repaint();
                // Posted, not sent, so the target acts on the click after this message is
                // finished. It has the form of an ordinary button click.
                PostMessageW(m_commandTarget, WM_COMMAND,
                             MAKEWPARAM(GetDlgCtrlID(Window()), BN_CLICKED),
                             reinterpret_cast<LPARAM>(Window()));
            }
            return false;
        case WM_MOUSEMOVE:
            if (m_state.facePressed()) {
                POINT cursor{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                // Mouse positions are relative to the button, but WindowFromPoint expects screen
                // coordinates.
                ClientToScreen(Window(), &cursor);
                if (WindowFromPoint(cursor) != Window()) {
                    m_state.DraggedOff();
                    ReleaseCapture();
                    Repaint();
                }
            }
            return false;
        case WM_SETFOCUS:
        case WM_SYSCOLORCHANGE:
            // The default handling runs first so that the repaint comes after anything it draws.
            // Returning true then keeps it from running twice.
            result = Default(message, wParam, lParam);
            Repaint();
            return true;
        default:
            return false;
    }
}

void CCoolBtn::DrawItem(const DRAWITEMSTRUCT& item) const {
    const HDC dc = item.hDC;
    RECT whole = item.rcItem;
    const int width = whole.right - whole.left;
    const int height = whole.bottom - whole.top;
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;
    const bool focused = GetFocus() == Window();
    const MenuButtonGeometry g = LayOutMenuButton(width, height, m_state.facePressed(),
                                                  m_state.menuOpen(), disabled, focused);

    FillRect(dc, &whole, GetSysColorBrush(COLOR_BTNFACE));
    // The raised frame takes precedence; the black one is drawn only without it.
    if (g.raisedFrame) {
        DrawFrameControl(dc, &whole, DFC_BUTTON, DFCS_BUTTONPUSH);
    } else if (g.blackFrame) {
        FrameRect(dc, &whole, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    if (g.focusRect) {
        const RECT focus{g.focusLeft, g.focusTop, g.focusRight, g.focusBottom};
        DrawFocusRect(dc, &focus);
    }

    {
        // The block limits how long the font is selected; it is put back before the lines are
        // drawn.
        const SelectedObject font(dc, GetStockObject(DEFAULT_GUI_FONT));
        const int previousMode = SetBkMode(dc, TRANSPARENT);
        const COLORREF previousColor = GetTextColor(dc);
        const std::string caption = WindowText(Window());
        const RECT place{g.captionLeft, g.captionTop, g.captionRight, g.captionBottom};
        constexpr UINT kFormat = DT_SINGLELINE | DT_CENTER | DT_VCENTER;
        // A disabled caption looks engraved: a light copy goes one pixel right and down, then the
        // gray text over it. The light copy must come first or it would cover the gray.
        if (disabled) {
            SetTextColor(dc, GetSysColor(COLOR_WINDOW));
            DrawUtf8Text(dc, caption,
                         {place.left + 1, place.top + 1, place.right + 1, place.bottom + 1},
                         kFormat);
            SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
        } else {
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        }
        DrawUtf8Text(dc, caption, place, kFormat);
        SetTextColor(dc, previousColor);
        SetBkMode(dc, previousMode);
    }

    // A dark line with a light one directly to its right makes the separator look like a groove.
    DrawLine(dc, g.separatorX, g.separatorTop, g.separatorX, g.separatorBottom, COLOR_BTNSHADOW);
    DrawLine(dc, g.separatorX + 1, g.separatorTop, g.separatorX + 1, g.separatorBottom,
             COLOR_BTNHIGHLIGHT);
    const int arrowColor = disabled ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT;
    // Rows are drawn upwards from the tip: with arrowTipY at 12 they lie at 12, 11, 10 and 9.
    for (int row = 0; row < 4; ++row) {
        const Span span = ArrowRow(g, row);
        DrawLine(dc, span.left, g.arrowTipY - row, span.right, g.arrowTipY - row, arrowColor);
    }
    // Drawn last, so that the edge lies over the face and whatever it overlaps.
    if (g.sunkenEdge) {
        RECT edge{g.sunkenLeft, g.sunkenTop, g.sunkenRight, g.sunkenBottom};
        DrawEdge(dc, &edge, BDR_SUNKENOUTER, BF_RECT);
    }
}
