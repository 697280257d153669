// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

// The press, drag-off and release rules of the drop-down menu button, and
// where its parts are drawn. Toolkit views feed it mouse events and draw
// what MenuButtonGeometry says.
class MenuButtonState {
public:
    enum class PressResult {
        ClosedMenu,  // a press while the menu showed only closes it
        OpenMenu,    // show the menu below the button; no face press follows
        PressFace,   // the face is held down; pass the press on
    };

    static constexpr int kArrowHitWidth = 16;

    // The menu reacts once an item was appended successfully.
    void MenuItemAdded() { m_menuHasItems = true; }

    // A left press at x inside a button `width` pixels wide.
    PressResult Press(int x, int width);
    // The menu has closed, an item chosen or not.
    void MenuClosed() { m_menuOpen = false; }
    // True when the release completes a face click (post the command).
    bool Release();
    // The cursor left the button while the face was held: nothing is sent.
    void DraggedOff() { m_facePressed = false; }

    bool facePressed() const { return m_facePressed; }
    bool menuOpen() const { return m_menuOpen; }
    bool menuHasItems() const { return m_menuHasItems; }

private:
    bool m_facePressed = false;
    bool m_menuOpen = false;
    bool m_menuHasItems = false;
};

struct Span {
    int left = 0;   // first pixel
    int right = 0;  // one past the last pixel
    bool operator==(const Span&) const = default;
};

// Pixel places of one drawing of a button W x H; right and bottom exclusive.
struct MenuButtonGeometry {
    bool raisedFrame = false;  // else a black 1-pixel frame
    bool blackFrame = false;
    int captionLeft = 0, captionTop = 0, captionRight = 0, captionBottom = 0;
    bool focusRect = false;
    int focusLeft = 0, focusTop = 0, focusRight = 0, focusBottom = 0;
    int separatorX = 0;  // shadow at x, highlight at x + 1
    int separatorTop = 0, separatorBottom = 0;
    int arrowTipX = 0, arrowTipY = 0;  // the arrow's four rows widen upwards
    bool sunkenEdge = false;
    int sunkenLeft = 0, sunkenTop = 0, sunkenRight = 0, sunkenBottom = 0;
};

// The arrow row `rowFromTip` rows above the tip (0 is the tip itself) spans
// 2 * rowFromTip + 1 pixels centred on the tip; rows 0 to 3 make the arrow.
Span ArrowRow(const MenuButtonGeometry& geometry, int rowFromTip);

MenuButtonGeometry LayOutMenuButton(int width, int height, bool pressed, bool menuOpen,
                                    bool disabled, bool focused);
