// SPDX-License-Identifier: AGPL-3.0-or-later
#include <gtest/gtest.h>

#include "ui/dialog_templates.h"
#include "ui/dialog_units.h"
#include "ui/label_fit.h"
#include "ui/menu_button_rules.h"

namespace {

// Checks the arithmetic behind the dialogs with plain numbers and strings, without opening a
// window. Font measurements become base units, base units turn template places into pixels, and a
// button's size and flags become the coordinates it is drawn with. Most cases are single calls
// that stand alone. The menu button's state is the exception: its presses and releases form one
// sequence, and each result depends on the calls before it.
TEST(DialogUnits, BaseUnitsAndRoundingAsTheDialogManager) {
    // A font whose 52 letters are 302 pixels wide and which is 13 pixels high.
    const DialogBaseUnits units = BaseUnitsFromFont(302, 13);
    // 302 / 52 is about 5.8, so the average letter width is rounded to 6 and not cut to 5.
    EXPECT_EQ(units.x, 6);
    EXPECT_EQ(units.y, 13);
    // Each value is rounded on its own: 258 * 6 / 4 = 387, 173 * 13 / 8 = 281.125.
    EXPECT_EQ(DialogToPixels({258, 173, 50, 14}, units), (PixelRect{387, 281, 75, 23}));
    // Halves go up: 7 * 6 / 4 = 10.5 gives 11 and 305 * 6 / 4 = 457.5 gives 458.
    EXPECT_EQ(DialogToPixels({7, 1, 305, 102}, units), (PixelRect{11, 2, 458, 166}));
}

TEST(DialogTemplates, TabStopsAndFirstFocus) {
    for (const DialogTemplate* t :
         {&MainDialogTemplate(), &PropertiesDialogTemplate(), &SecurityDialogTemplate()}) {
        EXPECT_EQ(t->controls.front().id, 1) << t->caption;
        EXPECT_EQ(t->controls.front().kind, ControlKind::DefaultButton) << t->caption;
        for (const TemplateControl& c : t->controls) {
            EXPECT_LE(c.place.x + c.place.width, t->width) << t->caption << " " << c.text;
            // A drop-down list may reach past the bottom edge, because its height in a dialog
            // template takes in the opened list.
            const bool fitsHeight =
                c.kind == ControlKind::DropDownList || c.place.y + c.place.height <= t->height;
            EXPECT_TRUE(fitsHeight) << t->caption << " " << c.text;
        }
    }
    EXPECT_FALSE(IsTabStop(ControlKind::GroupBox));
    EXPECT_FALSE(IsTabStop(ControlKind::SummaryLabel));
    EXPECT_TRUE(IsTabStop(ControlKind::MaskedEdit));
}

TEST(MenuButtonState, FaceClickDragOffAndArrowHitArea) {
    MenuButtonState state;
    // Without menu items the arrow part acts as the face.
    EXPECT_EQ(state.Press(90, 100), MenuButtonState::PressResult::PressFace);
    EXPECT_TRUE(state.Release());
    EXPECT_FALSE(state.Release());  // a second release sends nothing

    state.MenuItemAdded();
    // At a width of 100 the arrow part begins at 84, so 83 is the last column of the face.
    EXPECT_EQ(state.Press(83, 100), MenuButtonState::PressResult::PressFace);
    // Leaving the button cancels the press, so the release after it does not count as a click.
    state.DraggedOff();
    EXPECT_FALSE(state.Release());

    EXPECT_EQ(state.Press(84, 100), MenuButtonState::PressResult::OpenMenu);  // left edge in
    EXPECT_TRUE(state.menuOpen());
    EXPECT_FALSE(state.facePressed());
    // With the menu open, a press closes it even on the face and is not taken as a press of the
    // face.
    EXPECT_EQ(state.Press(10, 100), MenuButtonState::PressResult::ClosedMenu);
    EXPECT_FALSE(state.menuOpen());
    EXPECT_EQ(state.Press(99, 100), MenuButtonState::PressResult::OpenMenu);
    state.MenuClosed();
    EXPECT_FALSE(state.menuOpen());
}

TEST(MenuButtonGeometry, PressedShiftsCaptionFocusAndArrow) {
    const MenuButtonGeometry idle = LayOutMenuButton(80, 23, false, false, false, true);
    EXPECT_TRUE(idle.raisedFrame);
    EXPECT_EQ(idle.separatorX, 62);  // W - 18
    EXPECT_EQ(idle.arrowTipX, 70);
    EXPECT_EQ(idle.arrowTipY, 11);  // (2 + 21) / 2
    // Row 3 runs from 70 - 3 = 67 to 70 + 4 = 74 around the tip.
    EXPECT_EQ(ArrowRow(idle, 3), (Span{67, 74}));
    EXPECT_EQ(idle.focusLeft, 4);
    EXPECT_EQ(idle.focusRight, 60);
    EXPECT_EQ(idle.captionLeft, 6);

    const MenuButtonGeometry pressed = LayOutMenuButton(80, 23, true, false, false, false);
    EXPECT_FALSE(pressed.raisedFrame);
    EXPECT_TRUE(pressed.blackFrame);
    EXPECT_TRUE(pressed.focusRect);
    // Pressing moves the contents one pixel right and down: 4 becomes 5 here, and the arrow tip
    // goes from (70, 11) to (71, 12).
    EXPECT_EQ(pressed.focusLeft, 5);
    EXPECT_EQ(pressed.captionBottom, 20);
    EXPECT_EQ(pressed.arrowTipX, 71);
    EXPECT_EQ(pressed.arrowTipY, 12);
    EXPECT_EQ(pressed.separatorX, 62);  // the separator never moves

    const MenuButtonGeometry open = LayOutMenuButton(80, 23, false, true, false, true);
    EXPECT_TRUE(open.sunkenEdge);
    EXPECT_FALSE(open.focusRect);
    EXPECT_EQ(open.sunkenLeft, 61);  // W - 19
    EXPECT_EQ(open.sunkenTop, 1);
    EXPECT_EQ(open.sunkenRight, 79);   // W - 1
    EXPECT_EQ(open.sunkenBottom, 22);  // H - 1

    // Disabled wins over both pressed and open: neither the black frame nor the sunken edge
    // appears.
    const MenuButtonGeometry disabledPressed = LayOutMenuButton(80, 23, true, false, true, false);
    EXPECT_FALSE(disabledPressed.blackFrame);
    EXPECT_FALSE(disabledPressed.raisedFrame);
    EXPECT_FALSE(LayOutMenuButton(80, 23, false, true, true, false).sunkenEdge);
}

// One pixel per byte keeps the cases readable.
int ByteWidth(const std::string& text) {
    return static_cast<int>(text.size());
}

TEST(LabelFit, CutExactlyWhenWiderThanTheLabel) {
    EXPECT_FALSE(TextIsCut(10, 10));
    EXPECT_TRUE(TextIsCut(11, 10));
    EXPECT_EQ(NeededWidth("ab\nabcdef\nabc", ByteWidth), 6);
    // Empty text is 0 wide and fits a label of width 0, so no dots are added.
    EXPECT_EQ(CutWithEllipsis("", 0, ByteWidth), "");
    EXPECT_EQ(CutWithEllipsis("abcdefghij", 10, ByteWidth), "abcdefghij");
    // The dots take 3 of the 10 pixels, which leaves room for 7 letters.
    EXPECT_EQ(CutWithEllipsis("abcdefghijk", 10, ByteWidth), "abcdefg...");
    // A character of several bytes is never split.
    EXPECT_EQ(CutWithEllipsis("ab\xC3\xA9\xC3\xA9xyz", 7, ByteWidth), "ab\xC3\xA9...");
    // The dots are kept whole even where they are wider than the label.
    EXPECT_EQ(CutWithEllipsis("abcdef", 2, ByteWidth), "...");
}

}  // namespace
