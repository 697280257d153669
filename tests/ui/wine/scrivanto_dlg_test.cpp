// SPDX-License-Identifier: AGPL-3.0-or-later
// The main dialog on Win32, driven in-process under Wine through window
// messages: what it shows at start, what each handler stores, the Help
// button's commands and when the job is converted.
#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/ui/fake_dialog_services.h"
#include "tests/ui/wine/dialog_driver.h"
#include "tests/ui/wine/screenshot.h"
#include "ui/dialog_templates.h"
#include "ui/help_addresses.h"
#include "ui/summaries.h"
#include "ui/win32/scrivanto_dlg.h"

namespace {

// Runs the main dialog against settings, fake services and a recording converter that the fixture
// holds, and checks what each control shows and stores. Run builds a new dialog over those shared
// objects for every call, so what one run stores or records is still there for the next unless the
// test resets it. The steps read the controls while the window lives and must end the dialog
// themselves, by OK or Cancel, or the modal loop goes on. Settings, opened addresses, errors and
// conversions are checked after it has closed.
bool Enabled(HWND dialog, int id) {
    return IsWindowEnabled(GetDlgItem(dialog, id)) != 0;
}

// Records the conversions the OK handler asks for, and whether the dialog
// was still showing then.
struct RecordedConversions {
    std::vector<SecurityVariant> variants;
    bool dialogVisible = false;

    // The returned function keeps a pointer to this object, so the object must outlive the dialog
    // that calls it; as a fixture member it does.
    JobConversion Converter() {
        return [this](SecurityVariant variant) {
            variants.push_back(variant);
            // Looked up at the moment of the call, by the dialog class and caption, since the
            // converter is given no window. FindWindowW finds hidden windows too, so visibility is
            // asked separately.
            dialogVisible = IsWindowVisible(FindWindowW(L"#32770", L"Scrivanto")) != FALSE;
        };
    }
};

class MainDialogWin32 : public testing::Test {
protected:
    // Returns only after the dialog has closed, with the value DoModal gave. The dialog is local
    // to the call; the settings it changed stay in the fixture.
    INT_PTR Run(DialogMode mode, std::function<void(HWND)> steps) {
        CScrivantoDlg dialog(settings, services, mode, conversions.Converter());
        return RunDriven(dialog, std::move(steps));
    }

    ConversionSettings settings;
    FakeDialogServices services;
    RecordedConversions conversions;
};

struct StartCase {
    const char* name;
    DialogMode mode;
    // Changes default settings into those the row is about, before the dialog is built.
    void (*prepare)(ConversionSettings&);
    const char* okText;
    // Index of the selected entry, counted from 0. A stored preset of 9 is expected to show as 0,
    // the first entry.
    int optimizationShown;
    const char* folderLabel;
    bool openFolderEnabled;
    const char* propertiesSummary;
    const char* securitySummary;
};

// The OK button reads "Save" when only settings are edited and "Create PDF" when a job waits. The
// two summary rows differ in the keep flags: with them set the summaries name what is in use, and
// without them they stay empty although a title and an open password are set.
const StartCase kStartCases[] = {
    {"defaults in settings-only mode", DialogMode::SettingsOnly, [](ConversionSettings&) {}, "Save",
     0, "Please select a specific folder.", false, "", ""},
    {"a preset the list does not hold", DialogMode::Job,
     [](ConversionSettings& s) { s.preset = 9; }, "Create PDF", 0,
     "Please select a specific folder.", false, "", ""},
    {"specific folder without a path", DialogMode::Job,
     [](ConversionSettings& s) {
         // The folder button follows saveAs and not the path: with 1 and an empty path it is
         // enabled beside an empty label.
         s.saveAs = 1;
         s.specificFolder.clear();
     },
     "Create PDF", 0, "", true, "", ""},
    {"summaries of settings always used", DialogMode::Job,
     [](ConversionSettings& s) {
         // The summary names the fields that are filled, not their contents: keywords of "k" give
         // "Keywords;".
         s.keepProperties = 1;
         s.keywords = "k";
         s.keepPermissions = 1;
         s.useOpenPassword = 1;
         s.useOwnerPassword = 1;
         s.disallowCopy = 1;
     },
     "Create PDF", 0, "Please select a specific folder.", false, "Keywords;",
     "Open Password; Owner Password; Disallow User Set;"},
    {"summaries of settings not always used", DialogMode::Job,
     [](ConversionSettings& s) {
         s.title = "t";
         s.useOpenPassword = 1;
     },
     "Create PDF", 0, "Please select a specific folder.", false, "", ""},
};

TEST_F(MainDialogWin32, ShowsTheSettingsAtStart) {
    for (const StartCase& row : kStartCases) {
        SCOPED_TRACE(row.name);
        // The fixture's settings outlive each run, so every row starts again from the defaults.
        settings = ConversionSettings();
        row.prepare(settings);
        std::string okText, description, folder, properties, security;
        // CB_GETCURSEL answers -1 when nothing is selected, so -2 can only mean that the steps did
        // not read the list.
        int optimization = -2;
        bool openFolder = false;
        bool topmost = false;
        Run(row.mode, [&](HWND window) {
            okText = Shown(window, ctl::kOk);
            optimization = Selected(window, ctl::kOptimization);
            description = Shown(window, ctl::kDescription);
            properties = Shown(window, ctl::kPropertiesSummary);
            security = Shown(window, ctl::kSecuritySummary);
            folder = Shown(window, ctl::kFolderLabel);
            openFolder = Enabled(window, ctl::kOpenFolder);
            topmost = (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
            Click(window, ctl::kCancel);
        });
        EXPECT_EQ(okText, row.okText);
        EXPECT_EQ(optimization, row.optimizationShown);
        // Entry 0 holds for all rows, the one with preset 9 included, because that one falls back
        // to the first entry.
        EXPECT_EQ(description, OptimizationDescription(0));
        EXPECT_EQ(properties, row.propertiesSummary);
        EXPECT_EQ(security, row.securitySummary);
        EXPECT_EQ(folder, row.folderLabel);
        EXPECT_EQ(openFolder, row.openFolderEnabled);
        EXPECT_TRUE(topmost);
        EXPECT_TRUE(conversions.variants.empty());
    }
}

TEST_F(MainDialogWin32, SettingsOnlyOkStoresTheListsAndConvertsNothing) {
    const INT_PTR result = Run(DialogMode::SettingsOnly, [&](HWND window) {
        // The chosen indexes are meant to be stored as they are: 2, 0 and 4 here are the values
        // expected in the settings below.
        Choose(window, ctl::kAfterFinished, 2);
        Choose(window, ctl::kCompatibility, 0);
        Choose(window, ctl::kOptimization, 4);
        Click(window, ctl::kOk);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(settings.afterFinished, 2);
    EXPECT_EQ(settings.compatibility, 0);
    EXPECT_EQ(settings.preset, 4);
    EXPECT_TRUE(conversions.variants.empty());
}

TEST_F(MainDialogWin32, JobModeOkHidesTheDialogThenConvertsWithThePasswordsVariant) {
    settings.useOpenPassword = 1;
    settings.openPassword = "open";
    // Outside the list, to show that OK writes back the entry the dialog fell back to and not the
    // 9.
    settings.preset = 9;
    const INT_PTR result = Run(DialogMode::Job, [&](HWND window) { Click(window, ctl::kOk); });
    EXPECT_EQ(result, IDOK);
    // Must come before the visibility check: dialogVisible starts as false, so that check says
    // something only once the converter is known to have run.
    ASSERT_EQ(conversions.variants.size(), 1u);
    EXPECT_EQ(conversions.variants[0], SecurityVariant::OpenPassword);
    EXPECT_FALSE(conversions.dialogVisible);
    EXPECT_EQ(settings.preset, 0) << "an index outside the list is stored as its first entry";
}

TEST_F(MainDialogWin32, CancelKeepsWhatTheListsStoredButNotAfterFinished) {
    settings.afterFinished = 0;
    const INT_PTR result = Run(DialogMode::Job, [&](HWND window) {
        Choose(window, ctl::kOptimization, 2);
        Choose(window, ctl::kCompatibility, 2);
        // Only this list waits for OK. The other two store their index as soon as the selection
        // changes, so the cancel below leaves them at 2 while afterFinished stays 0.
        Choose(window, ctl::kAfterFinished, 1);
        Click(window, ctl::kCancel);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(settings.preset, 2);
    EXPECT_EQ(settings.compatibility, 2);
    EXPECT_EQ(settings.afterFinished, 0);
    EXPECT_TRUE(conversions.variants.empty());
}

TEST_F(MainDialogWin32, SpecificFolderAsksForTheFolderAndACancelReturnsToAsk) {
    struct Case {
        // What the fake folder chooser gives back; no value stands for a cancelled choice.
        std::optional<std::string> answer;
        int saveAs;
        const char* label;
        bool openFolder;
    };
    // A chosen folder gets a closing backslash, so "C:\pdfs" is shown as "C:\pdfs\". A cancelled
    // choice puts saveAs back to 0 and the label back to its prompt.
    const Case cases[] = {
        {"C:\\pdfs", 1, "C:\\pdfs\\", true},
        {std::nullopt, 0, "Please select a specific folder.", false},
    };
    for (const Case& row : cases) {
        settings = ConversionSettings();
        settings.specificFolder = "C:\\start\\";
        services.folderAnswer = row.answer;
        int shown = -2;
        std::string label;
        // Starts as the opposite of the expected state, so a step that never read the button fails
        // the row.
        bool openFolder = !row.openFolder;
        Run(DialogMode::SettingsOnly, [&](HWND window) {
            // The dialog asks for the folder while handling this message and the fake answers
            // without a window, so the outcome can be read on the next lines.
            Choose(window, ctl::kSaveAs, 1);
            shown = Selected(window, ctl::kSaveAs);
            label = Shown(window, ctl::kFolderLabel);
            openFolder = Enabled(window, ctl::kOpenFolder);
            Click(window, ctl::kCancel);
        });
        EXPECT_EQ(shown, row.saveAs);
        EXPECT_EQ(settings.saveAs, row.saveAs);
        EXPECT_EQ(label, row.label);
        EXPECT_EQ(openFolder, row.openFolder);
    }
    // The services are not reset between rows, so both questions are listed, each starting from
    // the folder then stored.
    EXPECT_EQ(services.foldersAskedFrom, Strings({"C:\\start\\", "C:\\start\\"}));
    // These are the settings of the last row, the one whose choice was cancelled.
    EXPECT_EQ(settings.specificFolder, "C:\\start\\") << "a cancel keeps the folder";
}

TEST_F(MainDialogWin32, PropertiesOkNamesTheTitleInTheSummaryEvenWhenNotAlwaysUsed) {
    std::string summary = "unchanged";
    Run(DialogMode::SettingsOnly, [&](HWND window) {
        // Has to be set up before the button is clicked, because the click does not return until
        // the properties dialog has closed. Passing the main window keeps the search from picking
        // it, as it is a visible dialog of the same thread.
        WhenShown(
            [](HWND properties) {
                Type(properties, ctl::kTitle, "Quarterly report");
                Click(properties, ctl::kOk);
            },
            window);
        Click(window, ctl::kEditProperties);
        // The properties dialog is closed by now, so this is the summary after its OK.
        summary = Shown(window, ctl::kPropertiesSummary);
        Click(window, ctl::kCancel);
    });
    // Stored by the inner dialog's OK; the cancel of the main dialog does not undo it.
    EXPECT_EQ(settings.title, "Quarterly report");
    EXPECT_EQ(settings.keepProperties, 0);
    EXPECT_EQ(summary, "Title;");
}

TEST_F(MainDialogWin32, HelpFaceAndMenuOpenTheirAddresses) {
    Run(DialogMode::SettingsOnly, [&](HWND window) {
        Click(window, ctl::kHelp);
        // Posted and not clicked, so that commands already waiting in the queue are handled before
        // the dialog ends.
        CancelLater(window);
    });
    EXPECT_EQ(services.opened, Strings({*HelpAddress(kCmdOnlineHelp)}));

    services.opened.clear();
    Run(DialogMode::SettingsOnly, [&](HWND window) {
        // A menu choice arrives as WM_COMMAND with a zero high word, which is what is posted here.
        // The modal loop takes the messages in order once the steps return: support, update check,
        // then the cancel.
        for (const int command : {kCmdEmailSupport, kCmdCheckForUpdate})
            PostMessageW(window, WM_COMMAND, MAKEWPARAM(command, 0), 0);
        CancelLater(window);
    });
    EXPECT_EQ(services.opened,
              Strings({*HelpAddress(kCmdEmailSupport), *HelpAddress(kCmdCheckForUpdate)}));
}

TEST_F(MainDialogWin32, OpenFolderOpensAnExistingFolderAndReportsAMissingOne) {
    char temporary[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temporary);
    // The folder button is enabled only with a specific folder selected, as the start cases show.
    settings.saveAs = 1;
    for (const std::string& folder :
         {std::string(temporary), std::string("C:\\no such folder\\")}) {
        settings.specificFolder = folder;
        Run(DialogMode::SettingsOnly, [&](HWND window) {
            Click(window, ctl::kOpenFolder);
            Click(window, ctl::kCancel);
        });
    }
    // Both runs share the services: the existing folder must be the only one opened, and the
    // missing one the only one reported, with its path in the message.
    EXPECT_EQ(services.opened, Strings({temporary}));
    ASSERT_EQ(services.errors.size(), 1u);
    EXPECT_NE(services.errors[0].find("C:\\no such folder\\"), std::string::npos);
}

TEST_F(MainDialogWin32, PaintsItsBackgroundLabelsAndListsWithItsWhiteBrush) {
    struct Request {
        UINT message;
        int control;
        // Whether the answer must be the very brush the dialog gives for its own background.
        bool ownBrush;
    };
    const Request requests[] = {
        {WM_CTLCOLORSTATIC, ctl::kFolderLabel, true}, {WM_CTLCOLORLISTBOX, ctl::kSaveAs, true},
        {WM_CTLCOLORSCROLLBAR, ctl::kSaveAs, true},   {WM_CTLCOLORBTN, ctl::kOk, false},
        {WM_CTLCOLOREDIT, ctl::kSaveAs, false},
    };
    Run(DialogMode::SettingsOnly, [&](HWND window) {
        // The WM_CTLCOLOR messages carry a device context in which the handler sets the colours
        // for the control, so a real one is needed, and it can be read back afterwards.
        const HDC dc = GetDC(window);
        const auto ask = [&](UINT message, HWND control) {
            return SendMessageW(window, message, reinterpret_cast<WPARAM>(dc),
                                reinterpret_cast<LPARAM>(control));
        };
        // The answer to a WM_CTLCOLOR message is a brush handle. This one is the reference that
        // the controls' answers are compared with.
        const auto background = reinterpret_cast<HBRUSH>(ask(WM_CTLCOLORDLG, window));
        LOGBRUSH description{};
        ASSERT_NE(GetObjectW(background, sizeof description, &description), 0);
        EXPECT_EQ(description.lbColor, RGB(255, 255, 255));
        for (const Request& request : requests) {
            SCOPED_TRACE(request.message);
            const LRESULT brush = ask(request.message, GetDlgItem(window, request.control));
            EXPECT_EQ(brush == reinterpret_cast<LRESULT>(background), request.ownBrush);
            if (request.ownBrush) {
                // Text is drawn on the context's background colour, so it must match the brush or
                // the letters would stand on patches of another colour.
                EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
            }
        }
        ReleaseDC(window, dc);
        Click(window, ctl::kCancel);
    });
}

TEST_F(MainDialogWin32, CarriesTheProgramIcon) {
    HICON big = nullptr;
    Run(DialogMode::SettingsOnly, [&](HWND window) {
        // Asked while the dialog is open, since the window that answers is gone after Run.
        big = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_BIG, 0));
        Click(window, ctl::kCancel);
    });
    EXPECT_NE(big, nullptr);
}

// Pictures of the three dialogs as the program shows them, for a reader of
// the build tree; each must be taken and written.
TEST_F(MainDialogWin32, PicturesOfTheThreeDialogs) {
    const std::string folder = SCRIVANTO_SCREENSHOT_FOLDER;
    CreateDirectoryA(folder.c_str(), nullptr);
    const auto picture = [&folder](HWND window, const char* name) {
        // The steps run inside a timer call, which holds up the dialog's message loop, so
        // RDW_UPDATENOW makes the window and its children paint before the call returns.
        RedrawWindow(window, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        // SaveScreenshot copies from the screen, so the fresh painting is given time to appear
        // there.
        Sleep(300);
        EXPECT_TRUE(SaveScreenshot(window, folder + "\\" + name + ".bmp")) << name;
    };
    // With the properties always used and a title set, the main dialog's picture has a summary to
    // show.
    settings.keepProperties = 1;
    settings.title = "Quarterly report";
    Run(DialogMode::Job, [&](HWND window) {
        picture(window, "main-dialog");
        const struct {
            int button;
            const char* name;
        } subDialogs[] = {{ctl::kEditProperties, "properties-dialog"},
                          {ctl::kEditSecurity, "security-dialog"}};
        for (const auto& sub : subDialogs) {
            // Set up anew for each button, since the driver uses its steps once. They may refer to
            // the loop's variables because the click below returns only after the inner dialog has
            // closed.
            WhenShown(
                [&](HWND dialog) {
                    picture(dialog, sub.name);
                    Click(dialog, ctl::kCancel);
                },
                window);
            Click(window, sub.button);
        }
        Click(window, ctl::kCancel);
    });
}

}  // namespace
