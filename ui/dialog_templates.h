// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <vector>

#include "ui/dialog_units.h"

enum class ControlKind {
    DefaultButton,
    Button,
    MenuButton,    // push button with an attached drop-down menu
    Label,         // plain static text
    SummaryLabel,  // static text that cuts its text and offers a tool tip
    GroupBox,
    DropDownList,  // items follow in `items`
    Edit,
    MaskedEdit,
    CheckBox,
};

// One control of a dialog template. Controls come in template order, which
// is also the tab order of those that are tab stops (buttons, lists, edits,
// check boxes). Id 0 marks a control nobody addresses.
struct TemplateControl {
    int id = 0;
    ControlKind kind = ControlKind::Label;
    const char* text = "";
    DialogRect place;
    std::vector<const char*> items = {};
};

struct DialogTemplate {
    const char* caption;
    int width;  // client area, dialog units
    int height;
    std::vector<TemplateControl> controls;
    // The program's main window: a minimise box and a place in the task bar.
    bool mainWindow = false;
};

bool IsTabStop(ControlKind kind);

const DialogTemplate& MainDialogTemplate();        // 102
const DialogTemplate& PropertiesDialogTemplate();  // 130
const DialogTemplate& SecurityDialogTemplate();    // 131
// The small window that takes the main dialog's place while a long job
// converts; it holds the program's place in the task bar meanwhile.
const DialogTemplate& ProgressWindowTemplate();

// Control ids, one name for each control; a number may be used again in
// another template, as the dialogs were designed.
namespace ctl {
// Every template.
constexpr int kOk = 1;
constexpr int kCancel = 2;

// The main dialog, template 102.
constexpr int kEditProperties = 1001;
constexpr int kEditSecurity = 1002;
constexpr int kSaveAs = 1008;
constexpr int kAfterFinished = 1009;
constexpr int kDescription = 1010;
constexpr int kPropertiesSummary = 1011;
constexpr int kSecuritySummary = 1012;
constexpr int kCompatibility = 1013;
constexpr int kHelp = 1014;
constexpr int kOpenFolder = 1017;
constexpr int kFolderLabel = 1018;
constexpr int kOptimization = 1019;
constexpr int kCompatibilityNote = 1039;

// Document Properties, template 130.
constexpr int kClearAll = 1001;
constexpr int kTitle = 1020;
constexpr int kAuthor = 1021;
constexpr int kSubject = 1022;
constexpr int kKeywords = 1023;
constexpr int kAlwaysProperties = 1024;

// PDF Security, template 131.
constexpr int kOpenPassword = 1020;
constexpr int kOpenPasswordRepeat = 1021;
constexpr int kOwnerPassword = 1022;
constexpr int kOwnerPasswordRepeat = 1023;
constexpr int kOpenRequired = 1024;
constexpr int kOwnerRequired = 1028;
constexpr int kDisallowPrint = 1029;
constexpr int kDisallowCopy = 1030;
constexpr int kDisallowModify = 1031;
constexpr int kDisallowComments = 1032;
constexpr int kAllowLowResolutionPrint = 1033;
constexpr int kAllowFormFilling = 1034;
constexpr int kAllowScreenReaders = 1035;
constexpr int kAllowAssembly = 1036;
constexpr int kAlwaysSecurity = 1037;
constexpr int kEncryptionMethod = 1038;

// The progress window: Cancel, the document's title and the pages so far.
constexpr int kProgressTitle = 1101;
constexpr int kProgressPages = 1102;
}  // namespace ctl
