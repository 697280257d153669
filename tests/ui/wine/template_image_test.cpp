// SPDX-License-Identifier: AGPL-3.0-or-later
// The dialog templates built in memory, made into real dialogs by Windows'
// own dialog manager under Wine: every control with its id, class, text,
// style and place, the lists filled, and a picture of each dialog written to
// "screenshots" in the build tree.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/wide_text.h"
#include "ui/dialog_templates.h"
#include "ui/win32/template_image.h"

namespace {

// Builds a live dialog from each listed template and compares every window in it with the
// description it came from. LiveDialog holds the in-memory image and the window, and the small
// helpers read back class and caption. The test walks the child windows and the described controls
// side by side, so it depends on both being in the same order.
INT_PTR CALLBACK PassiveDialog(HWND, UINT message, WPARAM, LPARAM) {
    // TRUE lets the dialog manager set the initial focus; FALSE leaves other messages to its
    // default handling.
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

// A modeless dialog from the template, destroyed with the object.
class LiveDialog {
public:
    explicit LiveDialog(const DialogTemplate& dialogTemplate) : m_image(dialogTemplate) {
        // A failed creation leaves a null handle, which the caller has to check through Get().
        m_window = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), m_image.Get(), nullptr,
                                              PassiveDialog, 0);
        // Needs the finished window; the test later compares each list's entry count.
        if (m_window) FillLists(m_window, dialogTemplate);
    }
    // A copy would destroy the same window twice.
    LiveDialog(const LiveDialog&) = delete;
    LiveDialog& operator=(const LiveDialog&) = delete;
    ~LiveDialog() {
        if (m_window) DestroyWindow(m_window);
    }
    HWND Get() const { return m_window; }

private:
    TemplateImage m_image;
    HWND m_window = nullptr;
};

std::wstring ClassOf(HWND window) {
    // Zero-filled, so a failed call gives an empty string.
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

std::wstring TextOf(HWND window) {
    wchar_t text[512] = {};
    GetWindowTextW(window, text, 512);
    return text;
}

// An atom not named here counts as a combo box, so the class comparison fails if the window is
// something else.
std::wstring ClassName(WORD atom) {
    switch (atom) {
        case 0x0080:
            return L"Button";
        case 0x0081:
            return L"Edit";
        case 0x0082:
            return L"Static";
        default:
            return L"ComboBox";
    }
}

struct TemplateCase {
    const char* name;
    // A function, so the template is first asked for inside its own row.
    const DialogTemplate& (*dialogTemplate)();
};

const TemplateCase kTemplates[] = {
    {"main-dialog", MainDialogTemplate},
    {"properties-dialog", PropertiesDialogTemplate},
    {"security-dialog", SecurityDialogTemplate},
};

TEST(TemplateImage, WindowsMakesEveryControlAsTheDescriptionSays) {
    for (const TemplateCase& row : kTemplates) {
        SCOPED_TRACE(row.name);
        const DialogTemplate& description = row.dialogTemplate();
        LiveDialog dialog(description);
        ASSERT_NE(dialog.Get(), nullptr) << GetLastError();
        EXPECT_EQ(TextOf(dialog.Get()), WideFromUtf8(description.caption));
        EXPECT_EQ((GetWindowLongW(dialog.Get(), GWL_STYLE) & WS_MINIMIZEBOX) != 0,
                  description.mainWindow);
        EXPECT_EQ((GetWindowLongW(dialog.Get(), GWL_EXSTYLE) & WS_EX_APPWINDOW) != 0,
                  description.mainWindow);
        RECT client{};
        GetClientRect(dialog.Get(), &client);
        RECT expected{0, 0, description.width, description.height};
        // Turns dialog units into pixels by the dialog's font: with base units of 8 by 16, 50 by
        // 14 becomes 100 by 28.
        MapDialogRect(dialog.Get(), &expected);
        EXPECT_EQ(client.right, expected.right);
        EXPECT_EQ(client.bottom, expected.bottom);

        HWND child = GetWindow(dialog.Get(), GW_CHILD);
        for (const TemplateControl& control : description.controls) {
            // Ends the whole test, as the calls below need a window.
            ASSERT_NE(child, nullptr) << "fewer windows than controls";
            SCOPED_TRACE(control.text);
            const ControlStyle style = StyleOf(control.kind);
            EXPECT_EQ(GetDlgCtrlID(child), control.id);
            EXPECT_EQ(ClassOf(child), ClassName(style.classAtom));
            EXPECT_EQ((GetWindowLongW(child, GWL_STYLE) & WS_TABSTOP) != 0,
                      IsTabStop(control.kind));
            // A drop-down list's template height includes its opened list, so its rectangle is not
            // compared.
            if (control.kind == ControlKind::DropDownList) {
                EXPECT_EQ(SendMessageW(child, CB_GETCOUNT, 0, 0),
                          static_cast<LRESULT>(control.items.size()));
            } else {
                EXPECT_EQ(TextOf(child), WideFromUtf8(control.text));
                // Position and size are each scaled on their own.
                RECT place{control.place.x, control.place.y, control.place.width,
                           control.place.height};
                // Right and bottom hold width and height here. At 6/4, x 7 and width 305 round to
                // 11 and 458, together 469, while a right edge of 312 would give 468.
                MapDialogRect(dialog.Get(), &place);
                RECT actual{};
                GetWindowRect(child, &actual);
                // From screen to client coordinates, taking the rectangle as two points.
                MapWindowPoints(nullptr, dialog.Get(), reinterpret_cast<POINT*>(&actual), 2);
                EXPECT_EQ(actual.left, place.left);
                EXPECT_EQ(actual.top, place.top);
                EXPECT_EQ(actual.right - actual.left, place.right);
                EXPECT_EQ(actual.bottom - actual.top, place.bottom);
            }
            child = GetWindow(child, GW_HWNDNEXT);
        }
        EXPECT_EQ(child, nullptr) << "more windows than controls";
    }
}

}  // namespace
