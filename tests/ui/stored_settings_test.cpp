// SPDX-License-Identifier: AGPL-3.0-or-later
// Every integer key of Settings.ini, stored in range, outside its list or as
// a flag other than 0 and 1: what the dialogs show after the start, what the
// conversion then uses, and what the exit writes back.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/scrivanto_app.h"
#include "convert/ghostscript/ghostscript_arguments.h"
#include "convert/output_target.h"
#include "convert/split/split_choice.h"
#include "settings/pdf_encryption.h"
#include "settings/permissions.h"
#include "settings/settings_keys.h"
#include "tests/convert/recording_ui.h"
#include "tests/support/test_environment.h"
#include "ui/main_dialog_rules.h"
#include "ui/security_rules.h"

namespace {

using S = ConversionSettings;

// The value Ghostscript is given after `prefix`, or "none" without one.
std::string Argument(const S& s, const std::string& prefix) {
    const auto args = BuildGhostscriptArguments(ChooseSecurityVariant(s), s, GhostscriptFolders{},
                                                "/out/Отчёты 2026.pdf", "/cfg/pdfmarks");
    for (const std::string& arg : args)
        if (arg.starts_with(prefix)) return arg.substr(prefix.size());
    return "none";
}

// What the encrypted PDF gets: a password or the permission bits, "none"
// when it is not encrypted.
std::string Encryption(const S& s, std::string (*field)(const PdfEncryption&)) {
    const auto encryption = EncryptionFor(ChooseSecurityVariant(s), s);
    return encryption ? field(*encryption) : "none";
}

std::string OpenPasswordOf(const PdfEncryption& e) {
    return e.userPassword.empty() ? "none" : e.userPassword;
}
std::string OwnerPasswordOf(const PdfEncryption& e) {
    return e.ownerPassword;
}
std::string PermissionsOf(const PdfEncryption& e) {
    return e.permissions ? std::to_string(*e.permissions) : "none";
}

// Whether the PDF goes into the specific folder or the user is asked.
std::string Destination(const S& s) {
    RecordingUi ui;
    ChooseOutputTarget("José.pdf", s, ConversionRequest{}, ui);
    return ui.asked == 0 ? "folder" : "asked";
}

// Where the dialogs show one key and what of the conversion it governs.
struct KeyProbe {
    bool ownerPassword;  // whether the key matters only once the owner password is set
    std::function<int(const S&)> shown;
    std::function<std::string(const S&)> used;
};

std::map<std::string, KeyProbe> Probes() {
    std::map<std::string, KeyProbe> probes = {
        {"OutputParam",
         {false, [](const S& s) { return ShownLists(s).outputParam; },
          [](const S& s) { return Argument(s, "-dPDFSETTINGS=/"); }}},
        {"SaveAs", {false, [](const S& s) { return ShownLists(s).saveAs; }, Destination}},
        {"AfterFinished",
         {false, [](const S& s) { return ShownLists(s).afterFinished; },
          [](const S& s) { return std::to_string(s.afterFinished); }}},
        {"PDFCompatibility",
         {false, [](const S& s) { return ShownLists(s).pdfCompatibility; },
          [](const S& s) { return Argument(s, "-dCompatibilityLevel="); }}},
        {"PropertiesAlways",
         {false, [](const S& s) { return int{CountsAsChecked(s, &S::keepProperties)}; },
          [](const S& s) { return s.title; }}},
        {"UserPasswordUser",
         {false, [](const S& s) { return int{SecurityFormFromSettings(s).openPasswordRequired}; },
          [](const S& s) { return Encryption(s, OpenPasswordOf); }}},
        {"UserPasswordOwner",
         {false, [](const S& s) { return int{SecurityFormFromSettings(s).ownerPasswordRequired}; },
          [](const S& s) { return Encryption(s, OwnerPasswordOf); }}},
        {"PermissionsAlways",
         {true, [](const S& s) { return int{SecurityFormFromSettings(s).always}; },
          [](const S& s) { return Encryption(s, OwnerPasswordOf); }}},
        {"EncryptionMethod",
         {true, [](const S& s) { return SecurityFormFromSettings(s).encryptionMethod; },
          [](const S& s) { return Argument(s, "-dEncryptionR="); }}},
        // No dialog shows it: it counts as what it acts as.
        {"ParallelConversion",
         {false, [](const S& s) { return int{CountsAsChecked(s, &S::parallelConversion)}; },
          [](const S& s) {
              return std::to_string(PlanSplit(s, ChooseSecurityVariant(s), 8).workers);
          }}},
    };
    for (std::size_t i = 0; i < kPermissionCount; ++i)
        probes[kPermissions[i].key] = {
            true, [i](const S& s) { return int{SecurityFormFromSettings(s).permissions[i]}; },
            [](const S& s) { return Encryption(s, PermissionsOf); }};
    return probes;
}

struct StoredCase {
    const char* key;
    const char* stored;
    int shown;         // the list entry selected, or 1 for a ticked box
    std::string used;  // see the key's probe
    const char* saved;
};

// With the defaults the owner password allows 2092: printing in both
// resolutions, editing and comments, but not copying.
const StoredCase kCases[] = {
    {"OutputParam", "3", 3, "printer", "3"},
    {"OutputParam", "5", 0, "default", "0"},
    {"OutputParam", "-1", 0, "default", "0"},
    {"SaveAs", "1", 1, "folder", "1"},
    {"SaveAs", "2", 0, "asked", "0"},
    {"SaveAs", "-1", 0, "asked", "0"},
    {"AfterFinished", "2", 2, "2", "2"},
    {"AfterFinished", "3", 0, "0", "0"},
    {"AfterFinished", "-2", 0, "0", "0"},
    {"PDFCompatibility", "2", 2, "1.5", "2"},
    {"PDFCompatibility", "3", 3, "1.6", "3"},
    {"PDFCompatibility", "6", 6, "1.7", "6"},
    {"PDFCompatibility", "7", 0, "1.3", "0"},
    {"PDFCompatibility", "-1", 0, "1.3", "0"},
    {"PropertiesAlways", "1", 1, "Отчёты 2026", "1"},
    {"PropertiesAlways", "0", 0, "", "0"},
    {"PropertiesAlways", "5", 1, "Отчёты 2026", "1"},
    {"PropertiesAlways", "-1", 1, "Отчёты 2026", "1"},
    {"UserPasswordUser", "1", 1, "José", "1"},
    {"UserPasswordUser", "0", 0, "none", "0"},
    {"UserPasswordUser", "2", 1, "José", "1"},
    {"UserPasswordUser", "-1", 1, "José", "1"},
    {"UserPasswordOwner", "1", 1, "Отчёты", "1"},
    {"UserPasswordOwner", "0", 0, "none", "0"},
    {"UserPasswordOwner", "2", 1, "Отчёты", "1"},
    {"UserPasswordOwner", "-1", 1, "Отчёты", "1"},
    {"PermissionsPrint", "1", 1, "2088", "1"},
    {"PermissionsPrint", "5", 1, "2088", "1"},
    {"PermissionsPrint", "-1", 1, "2088", "1"},
    {"PermissionsHighPrint", "1", 1, "44", "1"},
    {"PermissionsHighPrint", "5", 1, "44", "1"},
    {"PermissionsHighPrint", "-1", 1, "44", "1"},
    {"PermissionsEdit", "1", 1, "2084", "1"},
    {"PermissionsEdit", "5", 1, "2084", "1"},
    {"PermissionsEdit", "-1", 1, "2084", "1"},
    {"PermissionsCopy", "0", 0, "2108", "0"},
    {"PermissionsCopy", "5", 1, "2092", "1"},
    {"PermissionsCopy", "-1", 1, "2092", "1"},
    {"PermissionsEditNotes", "1", 1, "2060", "1"},
    {"PermissionsEditNotes", "5", 1, "2060", "1"},
    {"PermissionsEditNotes", "-1", 1, "2060", "1"},
    // The boxes that grant a right grant it only for exactly 1.
    {"PermissionsFillAndSign", "1", 1, "2348", "1"},
    {"PermissionsFillAndSign", "5", 0, "2092", "0"},
    {"PermissionsFillAndSign", "-1", 0, "2092", "0"},
    {"PermissionsAccessible", "1", 1, "2604", "1"},
    {"PermissionsAccessible", "5", 0, "2092", "0"},
    {"PermissionsAccessible", "-1", 0, "2092", "0"},
    {"PermissionsDocAssembly", "1", 1, "3116", "1"},
    {"PermissionsDocAssembly", "5", 0, "2092", "0"},
    {"PermissionsDocAssembly", "-1", 0, "2092", "0"},
    // AES-256 is the post-pass's; Ghostscript itself encrypts only RC4.
    {"EncryptionMethod", "0", 0, "none", "0"},
    {"EncryptionMethod", "1", 1, "3", "1"},
    {"EncryptionMethod", "2", 0, "none", "0"},
    {"EncryptionMethod", "-1", 0, "none", "0"},
    // A stray value splits, as the default does.
    {"ParallelConversion", "1", 1, "4", "1"},
    {"ParallelConversion", "0", 0, "1", "0"},
    {"ParallelConversion", "5", 1, "4", "1"},
    {"ParallelConversion", "-1", 1, "4", "1"},
    {"PermissionsAlways", "1", 1, "Отчёты", "1"},
    {"PermissionsAlways", "0", 0, "none", "0"},
    {"PermissionsAlways", "5", 1, "Отчёты", "1"},
    {"PermissionsAlways", "-1", 1, "Отчёты", "1"},
};

std::string ValueOf(const std::string& content, const std::string& key) {
    std::istringstream lines(content);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with(key + "=")) return line.substr(key.size() + 1);
    return "<missing>";
}

class StoredSettings : public testing::Test {
protected:
    StoredSettings() {
        m_app.m_programFolder = "/opt/scrivanto/";
        m_app.m_settingsFilePath = m_home.Config() + "/Settings.ini";
    }

    // A file that keeps both groups and holds both passwords (in clear, as
    // an earlier version wrote them), with the key's own value in place of
    // any other.
    void Start(const StoredCase& c, const KeyProbe& probe) {
        std::map<std::string, std::string> values = {
            {"PropertiesAlways", "1"},
            {"PermissionsAlways", "1"},
            {"PDFTitle", "Отчёты 2026"},
            {"UserPassword", "José"},
            {"OwnerPassword", "Отчёты"},
            {"SpecificFolderPath", m_home.Root() + "/"},
            {"UserPasswordOwner", probe.ownerPassword ? "1" : "0"},
        };
        values[c.key] = c.stored;
        std::string content = "[General Settings]\n";
        for (const auto& [key, value] : values) content += key + "=" + value + "\n";
        WriteTextFile(m_app.m_settingsFilePath, content);
        m_app.LoadSettings();
    }
    std::string Exit() {
        m_app.SaveSettings();
        return ReadTextFile(m_app.m_settingsFilePath);
    }

    TemporaryHome m_home;
    CScrivantoApp m_app;
};

TEST_F(StoredSettings, EachIntegerKeyIsShownUsedAndSavedAsWhatItActsAs) {
    const auto probes = Probes();
    for (const StoredCase& c : kCases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.stored);
        const KeyProbe& probe = probes.at(c.key);
        Start(c, probe);
        EXPECT_EQ(probe.shown(m_app.m_settings), c.shown);
        EXPECT_EQ(probe.used(m_app.m_settings), c.used);
        EXPECT_EQ(ValueOf(Exit(), c.key), c.saved);
    }
}

// A key added later is not left out of the table above.
TEST(StoredSettingsTable, CoversEveryIntegerKeyInRangeAndOut) {
    const auto probes = Probes();
    for (const SettingsKey& key : SettingsKeys()) {
        if (!key.integer) continue;
        EXPECT_TRUE(probes.contains(key.name)) << key.name;
        int cases = 0;
        for (const StoredCase& c : kCases) cases += std::string(c.key) == key.name;
        EXPECT_GE(cases, 3) << key.name;
    }
}

}  // namespace
