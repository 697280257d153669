// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ui/menu_button_rules.h"

// Keeps the press state of a button with a drop-down arrow and works out where its parts are
// drawn. A press closes an open menu first; otherwise it opens the menu when it hits the arrow
// strip at the right edge and the menu has items, and presses the face anywhere else. Only a press
// on the face makes the following Release report a click.
MenuButtonState::PressResult MenuButtonState::Press(int x, int width) {
    if (m_menuOpen) {
        m_menuOpen = false;
        return PressResult::ClosedMenu;
    }
    if (m_menuHasItems && x >= width - kArrowHitWidth && x < width) {
        m_menuOpen = true;
        return PressResult::OpenMenu;
    }
    m_facePressed = true;
    return PressResult::PressFace;
}

bool MenuButtonState::Release() {
    const bool click = m_facePressed;
    m_facePressed = false;
    return click;
}

Span ArrowRow(const MenuButtonGeometry& g, int rowFromTip) {
    // Each row is one pixel wider on both sides, with the end exclusive: for a tip at 50, row 0 is
    // 50 to 51 and row 2 is 48 to 53.
    return {g.arrowTipX - rowFromTip, g.arrowTipX + rowFromTip + 1};
}

MenuButtonGeometry LayOutMenuButton(int width, int height, bool pressed, bool menuOpen,
                                    bool disabled, bool focused) {
    MenuButtonGeometry g;
    // An open menu keeps the frame raised even while the button counts as pressed.
    g.raisedFrame = !pressed || menuOpen;
    g.blackFrame = !g.raisedFrame && !disabled;

    // Caption and focus rectangle move one pixel right and down with a pressed face, but stay put
    // while the menu is open.
    const int shift = pressed && !menuOpen ? 1 : 0;
    const int left = 4 + shift;
    const int top = 4 + shift;
    const int right = width - 4 + shift - MenuButtonState::kArrowHitWidth;
    const int bottom = height - 4 + shift;
    g.focusRect = (focused || pressed) && !menuOpen;
    g.focusLeft = left;
    g.focusTop = top;
    g.focusRight = right;
    g.focusBottom = bottom;
    g.captionLeft = left + 2;
    g.captionTop = top;
    g.captionRight = right;
    g.captionBottom = bottom;

    const int innerTop = 2;
    const int innerBottom = height - 2;
    g.separatorX = width - 2 - MenuButtonState::kArrowHitWidth;
    g.separatorTop = innerTop;
    g.separatorBottom = innerBottom;

    // Unlike `shift`, this ignores the menu, so the arrow also moves while the menu is open.
    const int p = pressed ? 1 : 0;
    g.arrowTipX = g.separatorX + 8 + p;
    g.arrowTipY = (innerTop + innerBottom) / 2 + p;

    g.sunkenEdge = menuOpen && !disabled;
    g.sunkenLeft = g.separatorX - 1;
    g.sunkenTop = innerTop - 1;
    g.sunkenRight = g.separatorX + MenuButtonState::kArrowHitWidth + 1;
    g.sunkenBottom = innerBottom + 1;
    return g;
}
