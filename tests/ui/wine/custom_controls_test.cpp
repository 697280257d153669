// SPDX-License-Identifier: AGPL-3.0-or-later
// The menu button and the summary label on Win32, attached to the main
// template's controls of a host dialog and driven through mouse and
// keyboard messages under Wine; the button's drawing read back in pixels.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "tests/ui/wine/dialog_driver.h"
#include "ui/dialog_templates.h"
#include "ui/help_addresses.h"
#include "ui/win32/cool_btn.h"
#include "ui/win32/tool_tip_static.h"

namespace {

// Runs the real controls inside a modal dialog and checks what they send, show and draw. A test
// builds a HostDialog, hands RunDriven a callback that sends messages to the controls, and closes
// with CancelLater; commands reaching the dialog collect in its list, which is compared after the
// run. Menu keys take a detour through a timer, because an open menu runs its own message loop.
// Drawing is checked by having the button paint into a bitmap and reading single pixels.
constexpr int kMadeButton = 3000;

// The main template with the two custom controls attached, recording every
// command that reaches it.
class HostDialog : public CDialog {
public:
    explicit HostDialog(bool withMenu) : CDialog(MainDialogTemplate()), m_withMenu(withMenu) {
        // Covers the face, the three menu items and the button made at run time. The id is
        // captured by value because the loop variable is gone when a command arrives.
        for (const int id :
             {ctl::kHelp, kCmdOnlineHelp, kCmdEmailSupport, kCmdCheckForUpdate, kMadeButton})
            OnCommand(id, [this, id] { commands.push_back(id); });
    }

    CCoolBtn button;
    CToolTipStatic label;
    std::vector<int> commands;

private:
    void OnInitDialog() override {
        // The template's controls exist only once the dialog has been created, so they are
        // attached here and not in the constructor.
        label.SubclassDlgItem(ctl::kDescription, Window());
        button.SubclassDlgItem(ctl::kHelp, Window());
        button.m_commandTarget = Window();
        // Leaves the button without items, which turns its arrow part into more of the face.
        if (!m_withMenu) return;
        button.AddMenuItem(kCmdOnlineHelp, "Online Help");
        button.AddMenuItem(kCmdEmailSupport, "Email Support");
        button.AddMenuItem(kCmdCheckForUpdate, "Check for Update");
    }
    // Windows asks the parent to draw an owner-drawn button, with the control's id in wParam. The
    // request goes on to the button, and TRUE reports it as handled; other messages return false
    // and take their usual way.
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override {
        if (message != WM_DRAWITEM || wParam != static_cast<WPARAM>(ctl::kHelp)) return false;
        button.DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        result = TRUE;
        return true;
    }

    bool m_withMenu;
};

// Keeps the low 16 bits of each coordinate, so negative positions work: -200 is packed as 0xFF38
// and reads back as -200 when taken as a signed 16-bit value.
LPARAM At(int x, int y) {
    return MAKELPARAM(x, y);
}

int WidthOf(HWND window) {
    // A client rectangle starts at 0, so its right edge is the width.
    RECT client{};
    GetClientRect(window, &client);
    return client.right;
}

// Keys for the menu once it shows; the menu loop reads them from the queue.
inline std::vector<WPARAM> g_menuKeys;

// Called every 20 ms until the menu is on screen; #32768 is the window class of Windows menus.
// Before that it returns and leaves the timer running for another try.
void CALLBACK PressMenuKeys(HWND, UINT, UINT_PTR timer, DWORD) {
    const HWND menu = FindWindowW(L"#32768", nullptr);
    if (menu == nullptr || !IsWindowVisible(menu)) return;
    // Stops the timer before posting, so the keys are sent once and not again on the next tick.
    KillTimer(nullptr, timer);
    for (const WPARAM key : g_menuKeys) PostMessageW(menu, WM_KEYDOWN, key, 0);
}

TEST(CoolBtnWin32, FaceClickSendsOneCommandAndADraggedOffPressNone) {
    HostDialog host(true);
    bool pressedLook = false;
    RunDriven(host, [&](HWND window) {
        const HWND button = GetDlgItem(window, ctl::kHelp);
        SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
        // Has to be read between press and release, while the button is held.
        pressedLook = host.button.state().facePressed();
        SendMessageW(button, WM_LBUTTONUP, 0, At(5, 5));

        // The second press leaves the button and comes back before the release. Returning does not
        // revive it, so the list still holds just the command of the first click.
        SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
        SendMessageW(button, WM_MOUSEMOVE, MK_LBUTTON, At(-200, -200));
        SendMessageW(button, WM_MOUSEMOVE, MK_LBUTTON, At(5, 5));
        SendMessageW(button, WM_LBUTTONUP, 0, At(5, 5));
        CancelLater(window);
    });
    EXPECT_TRUE(pressedLook);
    EXPECT_EQ(host.commands, std::vector<int>({ctl::kHelp}));
}

// The style passed to Create does not ask for owner drawing, yet the finished window has it, so
// Create adds it. No command target is set either, and the command still reaches the parent.
TEST(CoolBtnWin32, MadeAsAChildItDrawsItselfAndSendsToItsParent) {
    HostDialog host(false);
    CCoolBtn made;
    bool created = false;
    LONG_PTR kind = 0;
    RunDriven(host, [&](HWND window) {
        created =
            made.Create("Made", WS_CHILD | WS_VISIBLE, RECT{10, 10, 110, 40}, window, kMadeButton);
        kind = GetWindowLongPtrW(made.Window(), GWL_STYLE) & BS_TYPEMASK;
        SendMessageW(made.Window(), WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
        SendMessageW(made.Window(), WM_LBUTTONUP, 0, At(5, 5));
        CancelLater(window);
    });
    EXPECT_TRUE(created);
    EXPECT_EQ(kind, BS_OWNERDRAW);
    EXPECT_EQ(host.commands, std::vector<int>({kMadeButton}));
}

TEST(CoolBtnWin32, SpaceOnTheFocusedButtonSendsTheFaceCommandWithoutThePressedLook) {
    HostDialog host(true);
    // Starts as the wrong answer, so the test fails if the callback never gets to read the state.
    bool pressedLook = true;
    RunDriven(host, [&](HWND window) {
        const HWND button = GetDlgItem(window, ctl::kHelp);
        SetFocus(button);
        SendMessageW(button, WM_KEYDOWN, VK_SPACE, 0);
        pressedLook = host.button.state().facePressed();
        SendMessageW(button, WM_KEYUP, VK_SPACE, 0);
        CancelLater(window);
    });
    EXPECT_FALSE(pressedLook);
    EXPECT_EQ(host.commands, std::vector<int>({ctl::kHelp}));
}

TEST(CoolBtnWin32, ArrowPartOpensTheMenuWhoseItemsSendTheirCommands) {
    struct Case {
        const char* name;
        bool withMenu;
        std::vector<WPARAM> keys;
        std::vector<int> commands;
    };
    const Case cases[] = {
        {"second item chosen", true, {VK_DOWN, VK_DOWN, VK_RETURN}, {kCmdEmailSupport}},
        {"menu dismissed", true, {VK_ESCAPE}, {}},
        // Without items the arrow part is inert and the press is a face click.
        {"no items", false, {}, {ctl::kHelp}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        HostDialog host(row.withMenu);
        bool menuOpenAfter = true;
        RunDriven(host, [&](HWND window) {
            const HWND button = GetDlgItem(window, ctl::kHelp);
            g_menuKeys = row.keys;
            // Must run before the press: while the menu is open its loop holds this thread, and
            // only the timer can get the keys in.
            const UINT_PTR timer = SetTimer(nullptr, 0, 20, PressMenuKeys);
            // The separator lies 18 pixels from the right edge, so 16 pixels is just inside the
            // arrow part.
            const int x = WidthOf(button) - 16;
            SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, At(x, 5));
            SendMessageW(button, WM_LBUTTONUP, 0, At(x, 5));
            // Needed where no menu opens, because PressMenuKeys then never stops the timer itself.
            KillTimer(nullptr, timer);
            menuOpenAfter = host.button.state().menuOpen();
            CancelLater(window);
        });
        EXPECT_FALSE(menuOpenAfter);
        EXPECT_EQ(host.commands, row.commands);
    }
}

// The button drawn into a bitmap of its size, read back pixel by pixel.
class ButtonPicture {
public:
    explicit ButtonPicture(HWND button) {
        RECT client{};
        GetClientRect(button, &client);
        width = client.right;
        height = client.bottom;
        const HDC screen = GetDC(nullptr);
        m_dc = CreateCompatibleDC(screen);
        // Made to match the screen, not the new memory context, which starts with a one-colour
        // bitmap and would yield a monochrome one.
        m_bitmap = CreateCompatibleBitmap(screen, width, height);
        ReleaseDC(nullptr, screen);
        m_previous = SelectObject(m_dc, m_bitmap);
        // Makes the button paint into this context, so windows lying over it cannot spoil the
        // pixels.
        SendMessageW(button, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(m_dc), PRF_CLIENT);
    }
    ~ButtonPicture() {
        // A bitmap cannot be deleted while selected, so the previous one goes back in first.
        SelectObject(m_dc, m_previous);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    COLORREF At(int x, int y) const { return GetPixel(m_dc, x, y); }

    int width = 0;
    int height = 0;

private:
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_previous;
};

TEST(CoolBtnWin32, DrawsTheArrowSeparatorAndFrameOfEachState) {
    struct Case {
        const char* name;
        bool disabled;
        bool pressed;
        int arrowColor;
    };
    const Case cases[] = {
        {"idle", false, false, COLOR_WINDOWTEXT},
        {"face held down", false, true, COLOR_WINDOWTEXT},
        {"disabled", true, false, COLOR_GRAYTEXT},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        HostDialog host(true);
        RunDriven(host, [&](HWND window) {
            const HWND button = GetDlgItem(window, ctl::kHelp);
            EnableWindow(button, row.disabled ? FALSE : TRUE);
            if (row.pressed) SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
            const ButtonPicture picture(button);
            // A held face moves the arrow one pixel right and down, but not the separator. With a
            // width of 100 the separator is at 82 and 83, and the tip at 90, or 91 when held.
            const int shift = row.pressed ? 1 : 0;
            const int separator = picture.width - 18;
            const int tipY = picture.height / 2 + shift;
            const int tipX = separator + 8 + shift;
            EXPECT_EQ(picture.At(separator, picture.height / 2), GetSysColor(COLOR_BTNSHADOW));
            EXPECT_EQ(picture.At(separator + 1, picture.height / 2),
                      GetSysColor(COLOR_BTNHIGHLIGHT));
            EXPECT_EQ(picture.At(tipX, tipY), GetSysColor(row.arrowColor));
            // The arrow points down and widens by one pixel on each side per row: 1, 3, 5, 7.
            // Three rows up, tipX - 3 is therefore its left corner, while one row up tipX - 2 is
            // already outside.
            EXPECT_EQ(picture.At(tipX - 3, tipY - 3), GetSysColor(row.arrowColor))
                << "the widest row is 7 pixels";
            EXPECT_NE(picture.At(tipX - 2, tipY - 1), GetSysColor(row.arrowColor))
                << "the row above the tip is 3 pixels";
            EXPECT_EQ(picture.At(0, 0) == RGB(0, 0, 0), row.pressed) << "black frame when held";
            // Ends the press away from the button, so that it is no longer held when the dialog
            // closes.
            if (row.pressed) SendMessageW(button, WM_LBUTTONUP, 0, At(-200, -200));
            CancelLater(window);
        });
    }
}

TEST(ToolTipStaticWin32, TipHoldsTheWholeTextExactlyWhileItIsCut) {
    const std::string longText(200, 'W');
    struct Step {
        std::string text;
        bool active;
    };
    // Switches the tip on, off, on and off on one label. The added "!" makes the third text differ
    // from the first, so a tip still holding the old text would be noticed.
    const Step steps[] = {{longText, true}, {"Short", false}, {longText + "!", true}, {"", false}};
    HostDialog host(false);
    RunDriven(host, [&](HWND window) {
        ASSERT_TRUE(host.label.tipReady());
        for (const Step& step : steps) {
            SCOPED_TRACE(step.text);
            host.label.SetLabelText(step.text);
            EXPECT_EQ(host.label.tipActive(), step.active);
            EXPECT_EQ(host.label.TipText(), step.active ? step.text : std::string());
            // The control itself keeps the uncut text, since the shortening is only drawn. The
            // longest step has 201 characters, so substr leaves each one whole.
            EXPECT_EQ(Shown(window, ctl::kDescription), step.text.substr(0, 255));
        }
        CancelLater(window);
    });
}

}  // namespace
