// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ui/dialog_templates.h"

#include <ranges>

#include "settings/setting_lists.h"
#include "ui/product_name.h"

using K = ControlKind;

namespace {

// Collects a list's entries as pointers for a control's items. The characters are not copied, so
// the strings must live as long as the template. It takes plain lists as well as views that pick
// the label out of each entry.
template <std::ranges::range List>
std::vector<const char*> Items(const List& list) {
    // For a list of pointers, the two iterators select the vector's range constructor, not a list
    // of two items.
    return {std::ranges::begin(list), std::ranges::end(list)};
}

}  // namespace

// Names the kinds that take no input; any other kind, including one added later, is a tab stop
// unless it is listed here.
bool IsTabStop(ControlKind kind) {
    return kind != K::Label && kind != K::SummaryLabel && kind != K::GroupBox;
}

// Places are x, y, width and height in dialog units. The right-hand buttons end at 258 + 50 = 308,
// inside group boxes that end at 312, 7 short of the window's width. Windows tabs through controls
// in the order listed, not by place, so the optimization list near the top comes after Open
// Folder. A drop-down's height includes its opened list, which is why Save As, 113 to 156,
// overlaps After Finished at 149. The closing `true` is the main-window flag.
const DialogTemplate& MainDialogTemplate() {
    // Built on the first call and shared by all later ones, so the returned reference stays valid
    // while the program runs. The lists of choices are read at that moment only.
    static const DialogTemplate kTemplate{
        "Scrivanto",
        319,
        191,
        {
            {ctl::kOk, K::DefaultButton, "Create PDF", {204, 173, 50, 14}},
            {ctl::kCancel, K::Button, "Cancel", {258, 173, 50, 14}},
            {0, K::Label, "Document Properties:", {11, 49, 72, 8}},
            {ctl::kPropertiesSummary, K::SummaryLabel, "", {89, 49, 161, 8}},
            {ctl::kEditProperties, K::Button, "Edit", {258, 46, 50, 14}},
            {0, K::Label, "PDF Security:", {11, 67, 46, 8}},
            {ctl::kSecuritySummary, K::SummaryLabel, "", {89, 67, 161, 8}},
            {ctl::kEditSecurity, K::Button, "Edit", {258, 64, 50, 14}},
            {0, K::GroupBox, "Options", {7, 1, 305, 102}},
            {0, K::GroupBox, "Basic", {7, 104, 305, 64}},
            {0, K::Label, "Save As:", {11, 115, 31, 8}},
            {0, K::Label, "After Finished:", {11, 151, 48, 8}},
            {ctl::kSaveAs, K::DropDownList, "", {61, 113, 247, 43}, Items(kSaveAsChoices)},
            {ctl::kAfterFinished,
             K::DropDownList,
             "",
             {61, 149, 247, 44},
             Items(kAfterFinishedActions)},
            {0, K::Label, "PDF Compatibility:", {11, 85, 62, 8}},
            {ctl::kCompatibility,
             K::DropDownList,
             "",
             {89, 83, 80, 43},
             Items(kCompatibilityLevels | std::views::transform(&CompatibilityChoice::label))},
            {ctl::kCompatibilityNote, K::SummaryLabel, "", {173, 85, 135, 8}},
            {ctl::kFolderLabel, K::Label, "", {61, 134, 191, 8}},
            {ctl::kOpenFolder, K::Button, "Open Folder", {258, 130, 50, 14}},
            {ctl::kDescription, K::SummaryLabel, "", {89, 30, 219, 13}},
            {ctl::kOptimization,
             K::DropDownList,
             "",
             {89, 11, 219, 66},
             Items(kOutputOptimizations | std::views::transform(&OutputOptimization::label))},
            {0, K::Label, "Output Optimization:", {11, 13, 68, 8}},
            {ctl::kHelp, K::MenuButton, "Help", {7, 173, 50, 14}},
        },
        true};
    return kTemplate;
}

// The edits start 18 units apart, at 8, 26, 44 and 62, each label 2 lower than its edit. Keywords
// is 59 high and ends at 121, with the check box at 129, so another row means moving everything
// below it and raising the height of 168. The main-window flag is left at its default.
const DialogTemplate& PropertiesDialogTemplate() {
    static const DialogTemplate kTemplate{
        "Scrivanto - Document Properties",
        310,
        168,
        {
            {ctl::kOk, K::DefaultButton, "OK", {199, 147, 50, 14}},
            {ctl::kCancel, K::Button, "Cancel", {253, 147, 50, 14}},
            {0, K::Label, "Title:", {7, 10, 40, 8}},
            {ctl::kTitle, K::Edit, "", {52, 8, 251, 12}},
            {0, K::Label, "Author:", {7, 28, 40, 8}},
            {ctl::kAuthor, K::Edit, "", {52, 26, 251, 12}},
            {0, K::Label, "Subject:", {7, 46, 40, 8}},
            {ctl::kSubject, K::Edit, "", {52, 44, 251, 12}},
            {0, K::Label, "Keywords:", {7, 64, 40, 8}},
            {ctl::kKeywords, K::Edit, "", {52, 62, 251, 59}},
            {ctl::kAlwaysProperties, K::CheckBox, "Always use these settings", {7, 129, 150, 10}},
            {ctl::kClearAll, K::Button, "Clear All", {7, 147, 50, 14}},
        }};
    return kTemplate;
}

// The owner password group repeats the open password group 66 units lower: the check boxes are at
// 19 and 85, the first edits at 33 and 99, the repeats at 49 and 115. Both check boxes are listed
// before the four edits, so Tab goes through the two of them first. The permission boxes stand in
// two columns, at 14 and 147. The encryption list, 238 to 268, reaches past the top of the buttons
// at 264 only because its height counts the opened list.
const DialogTemplate& SecurityDialogTemplate() {
    static const DialogTemplate kTemplate{
        "Scrivanto - PDF Security",
        287,
        285,
        {
            {ctl::kOk, K::DefaultButton, "OK", {176, 264, 50, 14}},
            {ctl::kCancel, K::Button, "Cancel", {230, 264, 50, 14}},
            {0, K::GroupBox, "Open Password", {7, 7, 273, 62}},
            {ctl::kOpenRequired,
             K::CheckBox,
             "Password required to open document",
             {14, 19, 259, 10}},
            {0, K::GroupBox, "Owner Password", {7, 73, 273, 62}},
            {ctl::kOwnerRequired,
             K::CheckBox,
             "Password required to change Permissions and Passwords",
             {14, 85, 259, 10}},
            {0, K::Label, "Password:", {14, 35, 70, 8}},
            {ctl::kOpenPassword, K::MaskedEdit, "", {90, 33, 183, 12}},
            {0, K::Label, "Repeat Password:", {14, 51, 70, 8}},
            {ctl::kOpenPasswordRepeat, K::MaskedEdit, "", {90, 49, 183, 12}},
            {0, K::Label, "Password:", {14, 101, 70, 8}},
            {ctl::kOwnerPassword, K::MaskedEdit, "", {90, 99, 183, 12}},
            {0, K::Label, "Repeat Password:", {14, 117, 70, 8}},
            {ctl::kOwnerPasswordRepeat, K::MaskedEdit, "", {90, 115, 183, 12}},
            {0, K::GroupBox, "Disallow User to:", {7, 139, 273, 44}},
            {ctl::kDisallowPrint, K::CheckBox, "Print the document", {14, 152, 125, 10}},
            {ctl::kDisallowCopy, K::CheckBox, "Copy text and images", {147, 152, 126, 10}},
            {ctl::kDisallowModify, K::CheckBox, "Modify the document", {14, 166, 125, 10}},
            {ctl::kDisallowComments, K::CheckBox, "Modify comments", {147, 166, 126, 10}},
            {0, K::GroupBox, "Enhanced Permissions", {7, 187, 273, 44}},
            {ctl::kAllowLowResolutionPrint,
             K::CheckBox,
             "Allow printing in low resolution",
             {14, 200, 125, 10}},
            {ctl::kAllowFormFilling,
             K::CheckBox,
             "Allow filling in form fields",
             {147, 200, 126, 10}},
            {ctl::kAllowScreenReaders, K::CheckBox, "Allow Screen Readers", {14, 214, 125, 10}},
            {ctl::kAllowAssembly,
             K::CheckBox,
             "Allow changes to the Assembly",
             {147, 214, 126, 10}},
            {0, K::Label, "Encryption:", {14, 240, 70, 8}},
            {ctl::kEncryptionMethod,
             K::DropDownList,
             "",
             {90, 238, 183, 30},
             Items(kEncryptionMethods)},
            {ctl::kAlwaysSecurity, K::CheckBox, "Always use these settings", {7, 266, 150, 10}},
        }};
    return kTemplate;
}

// A title too long for the window ends in "...": the summary label's style.
const DialogTemplate& ProgressWindowTemplate() {
    // Both labels start empty and have ids, so their text can be set while the window is up.
    // Cancel uses the same id as in the other dialogs and is the only tab stop. Its right edge,
    // 163 + 50 = 213, lines up with the labels' 7 + 206. The flag at the end makes this a main
    // window too.
    static const DialogTemplate kTemplate{
        kProductName,
        220,
        58,
        {
            {ctl::kProgressTitle, K::SummaryLabel, "", {7, 7, 206, 9}},
            {ctl::kProgressPages, K::Label, "", {7, 20, 206, 9}},
            {ctl::kCancel, K::Button, "Cancel", {163, 37, 50, 14}},
        },
        true,
    };
    return kTemplate;
}
