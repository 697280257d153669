// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <windows.h>

#include <string>

#include "ui/menu_button_rules.h"
#include "ui/win32/subclassed_window.h"
#include "ui/win32/ui_handles.h"

// A push button of a dialog template split in two: the face sends the
// button's own id to the command target, the arrow part at its right end
// opens a menu below the button whose items send their own ids. It draws
// itself completely (owner-draw); the dialog hands it its WM_DRAWITEM.
class CCoolBtn : public SubclassedWindow {
public:
    CCoolBtn();

    // Not owned; none until the owner assigns itself.
    HWND m_commandTarget = nullptr;

    // Appends a plain item at the end of the menu.
    bool AddMenuItem(int commandId, const std::string& text);
    // Makes the button as a child window of `parent`, which becomes the
    // command target.
    bool Create(const std::string& caption, DWORD style, const RECT& place, HWND parent, int id);
    void DrawItem(const DRAWITEMSTRUCT& item) const;

    const MenuButtonState& state() const { return m_state; }

protected:
    void PreSubclassWindow() override;
    bool WindowProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    bool Press(LPARAM at, LRESULT& result);
    void ShowMenu();

    UniqueMenu m_popupMenu;
    MenuButtonState m_state;
};
