// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ui/win32/template_image.h"

#include <cstring>
#include <string_view>

#include "platform/wide_text.h"

namespace {

// The predefined window classes by their atoms, as templates name them.
constexpr WORD kButton = 0x0080;
constexpr WORD kEdit = 0x0081;
constexpr WORD kStatic = 0x0082;
constexpr WORD kComboBox = 0x0085;

// DS_SETFONT obliges the template to carry a point size and a font name after the caption. There
// is no WS_VISIBLE, so whoever creates the dialog has to show it.
constexpr DWORD kDialogStyle =
    DS_SETFONT | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr WORD kFontPoints = 8;
constexpr const char* kFontName = "Verdana";

// Writes UTF-16 units and a closing zero; an empty text becomes the single zero word that
// templates use for it.
void AppendText(std::vector<WORD>& words, std::string_view text) {
    for (const wchar_t c : WideFromUtf8(text)) words.push_back(static_cast<WORD>(c));
    words.push_back(0);
}

// Items start on a DWORD boundary.
void AlignToDword(std::vector<WORD>& words) {
    // Two words make a DWORD, so an odd count is off the boundary: 13 words are 26 bytes, and one
    // zero word brings them to 28.
    if (words.size() % 2 != 0) words.push_back(0);
}

// Appends the record's bytes as they are. Both template structures are 18 bytes long, so each adds
// 9 words; memcpy avoids any demand on the alignment of the target.
template <typename Record>
void AppendRecord(std::vector<WORD>& words, const Record& record) {
    const std::size_t at = words.size();
    words.resize(at + sizeof record / sizeof(WORD));
    std::memcpy(words.data() + at, &record, sizeof record);
}

}  // namespace

ControlStyle StyleOf(ControlKind kind) {
    constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
    switch (kind) {
        case ControlKind::DefaultButton:
            return {kButton, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON};
        case ControlKind::Button:
            return {kButton, kChild | WS_TABSTOP | BS_PUSHBUTTON};
        // Made as an ordinary push button; PresentedDialog attaches a CCoolBtn to it later.
        case ControlKind::MenuButton:
            return {kButton, kChild | WS_TABSTOP | BS_PUSHBUTTON};
        case ControlKind::Label:
            return {kStatic, kChild | SS_LEFT};
        case ControlKind::SummaryLabel:
            // SS_NOTIFY lets the label receive mouse messages, which its tool tip depends on.
            return {kStatic, kChild | SS_LEFT | SS_NOTIFY | SS_ENDELLIPSIS};
        case ControlKind::GroupBox:
            return {kButton, kChild | BS_GROUPBOX};
        case ControlKind::DropDownList:
            return {kComboBox, kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST};
        case ControlKind::Edit:
            return {kEdit, kChild | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL};
        case ControlKind::MaskedEdit:
            return {kEdit, kChild | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | ES_PASSWORD};
        case ControlKind::CheckBox:
            return {kButton, kChild | WS_TABSTOP | BS_AUTOCHECKBOX};
    }
    // Reached only for a value outside the cases above: a static control that stays hidden.
    return {kStatic, WS_CHILD};
}

TemplateImage::TemplateImage(const DialogTemplate& dialogTemplate) {
    DLGTEMPLATE dialog{};
    dialog.style = kDialogStyle | (dialogTemplate.mainWindow ? WS_MINIMIZEBOX : 0);
    dialog.dwExtendedStyle = dialogTemplate.mainWindow ? WS_EX_APPWINDOW : 0;
    // Must equal the number of items the loop below appends, because the reader of the template
    // relies on it.
    dialog.cdit = static_cast<WORD>(dialogTemplate.controls.size());
    // Sizes and positions are in dialog units, which scale with the font, so a change of font or
    // point size also changes the window's size in pixels.
    dialog.cx = static_cast<short>(dialogTemplate.width);
    dialog.cy = static_cast<short>(dialogTemplate.height);
    AppendRecord(m_words, dialog);
    m_words.push_back(0);  // no menu
    m_words.push_back(0);  // the dialog class
    AppendText(m_words, dialogTemplate.caption);
    m_words.push_back(kFontPoints);
    AppendText(m_words, kFontName);
    for (const TemplateControl& control : dialogTemplate.controls) {
        // The texts vary in length, so the padding is worked out anew before each item. None
        // follows the last one.
        AlignToDword(m_words);
        const ControlStyle style = StyleOf(control.kind);
        DLGITEMTEMPLATE item{};
        item.style = style.style;
        item.x = static_cast<short>(control.place.x);
        item.y = static_cast<short>(control.place.y);
        item.cx = static_cast<short>(control.place.width);
        item.cy = static_cast<short>(control.place.height);
        item.id = static_cast<WORD>(control.id);
        AppendRecord(m_words, item);
        // 0xFFFF says that the next word is a class atom and not the start of a class name.
        m_words.push_back(0xFFFF);
        m_words.push_back(style.classAtom);
        AppendText(m_words, control.text);
        m_words.push_back(0);  // no creation data
    }
}

void FillLists(HWND dialog, const DialogTemplate& dialogTemplate) {
    for (const TemplateControl& control : dialogTemplate.controls) {
        // The combo box style has no CBS_SORT, so items keep the template's order and a selection
        // index equals the position in this list. Controls without items are passed over.
        for (const char* item : control.items) {
            SendDlgItemMessageW(dialog, control.id, CB_ADDSTRING, 0,
                                reinterpret_cast<LPARAM>(WideFromUtf8(item).c_str()));
        }
    }
}
