// SPDX-License-Identifier: AGPL-3.0-or-later
// Reading and writing the settings record from and to Settings.ini.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/folders.h"
#include "app/scrivanto_app.h"
#include "app/secret_text.h"
#include "platform/ini_text.h"
#include "platform/known_folders.h"
#include "platform/profile_file.h"

namespace {

// Moves the settings record between memory and an INI file. LoadSettings fills a new record
// through a SettingsReader, which loads the file once, and SaveSettings collects entries in a
// SettingsWriter and hands them over in a single write. Two groups, the document information and
// the security settings, travel only while their flag is exactly 1, and both directions apply the
// same test. The settings file's path and the program folder must be set before loading.
const std::string kSection = "General Settings";

constexpr std::size_t kTextBufferSize = 1024;
// A sealed 1023-character password takes (24 + 16 + 1023) * 2 = 2126 hex
// digits; the rest is room to spare.
constexpr std::size_t kProtectedBufferSize = 4096;

constexpr int32_t kDefaultPDFCompatibility = 1;

// Ties a key in the file to its field in the record. The fallback serves twice: when the key is
// absent, and when the whole group is not taken from the file.
struct PermissionKey {
    const char* key;
    int32_t ConversionSettings::*field;
    int32_t fallback;
};

// The eight permission flags, in the order they are written.
constexpr PermissionKey kPermissionKeys[] = {
    {"PermissionsPrint", &ConversionSettings::PermissionsPrint, 0},
    {"PermissionsHighPrint", &ConversionSettings::PermissionsHighPrint, 0},
    {"PermissionsEdit", &ConversionSettings::PermissionsEdit, 0},
    {"PermissionsCopy", &ConversionSettings::PermissionsCopy, 1},
    {"PermissionsEditNotes", &ConversionSettings::PermissionsEditNotes, 0},
    {"PermissionsFillAndSign", &ConversionSettings::PermissionsFillAndSign, 0},
    {"PermissionsAccessible", &ConversionSettings::PermissionsAccessible, 0},
    {"PermissionsDocAssembly", &ConversionSettings::PermissionsDocAssembly, 0},
};

// Falls back to the program's folder when the system names no documents folder.
std::string DefaultSpecificFolder(const std::string& programFolder) {
    std::string folder = DocumentsFolder().value_or(programFolder);
    EnsureTrailingBackslash(folder);
    return folder;
}

// Every read is answered from the one snapshot taken in the constructor, so the values of one load
// belong together.
class SettingsReader {
public:
    explicit SettingsReader(const std::string& path) : m_file(ProfileSnapshot::Load(path)) {}

    int32_t Int(const std::string& key, int32_t fallback = 0) const {
        return m_file.GetInt(kSection, key, fallback);
    }
    std::string Text(const std::string& key, const std::string& fallback = {}) const {
        return m_file.GetString(kSection, key, fallback, kTextBufferSize);
    }
    std::string Secret(const std::string& key) const {
        const std::string stored = m_file.GetString(kSection, key, {}, kProtectedBufferSize);
        return stored.empty() ? stored : CutToBuffer(UnprotectSecret(stored), kTextBufferSize);
    }

private:
    ProfileSnapshot m_file;
};

// Collects entries in the order of the calls and touches no file itself; nothing is stored until
// the entries are passed to WriteProfileEntries.
class SettingsWriter {
public:
    // Numbers are stored as decimal text, so every entry ends up in the one list through Text.
    void Int(const std::string& key, int32_t value) { Text(key, std::to_string(value)); }
    void Text(const std::string& key, std::string value) {
        m_entries.push_back({key, std::move(value)});
    }
    void Secret(const std::string& key, const std::string& password) {
        Text(key, ProtectSecret(password));
    }
    const std::vector<ProfileEntry>& Entries() const { return m_entries; }

private:
    std::vector<ProfileEntry> m_entries;
};

}  // namespace

// The document information and the security group are taken from the file
// only when their "Always" flag there is exactly 1; otherwise a run starts
// with their defaults.
void CScrivantoApp::LoadSettings() {
    const SettingsReader read(m_settingsFilePath);
    // Built aside and moved into m_settings at the end, so the old record is replaced as a whole
    // and a group that is skipped keeps the new record's defaults, not values from before the
    // load.
    ConversionSettings s;
    s.OutputParam = read.Int("OutputParam");
    s.SaveAs = read.Int("SaveAs");
    s.AfterFinished = read.Int("AfterFinished");
    // The default folder is worked out on each load, even when the file names a folder of its own.
    s.SpecificFolderPath = read.Text("SpecificFolderPath", DefaultSpecificFolder(m_programFolder));

    // Read before its group because it decides whether the group is read. The raw number is kept:
    // with 2 in the file the four texts are skipped, and a save writes 2 back and leaves the
    // stored texts alone.
    s.PropertiesAlways = read.Int("PropertiesAlways");
    if (s.PropertiesAlways == 1) {
        s.PDFTitle = read.Text("PDFTitle");
        s.PDFAuthor = read.Text("PDFAuthor");
        s.PDFSubject = read.Text("PDFSubject");
        s.PDFKeywords = read.Text("PDFKeywords");
    }

    s.PermissionsAlways = read.Int("PermissionsAlways");
    const bool keepPermissions = s.PermissionsAlways == 1;
    if (keepPermissions) {
        s.UserPassword = read.Secret("UserPassword");
        s.OwnerPassword = read.Secret("OwnerPassword");
        s.UserPasswordUser = read.Int("UserPasswordUser");
        s.UserPasswordOwner = read.Int("UserPasswordOwner");
    }
    // Assigned in both cases, so the table and not the record's own defaults decides these fields.
    // With the flag at 0, PermissionsCopy becomes 1 and the other seven 0, whatever the file
    // holds; with the flag at 1, an absent PermissionsCopy still gives 1.
    for (const PermissionKey& permission : kPermissionKeys)
        s.*permission.field =
            keepPermissions ? read.Int(permission.key, permission.fallback) : permission.fallback;

    // Belongs to neither group, so it is read and written whatever the two flags say.
    s.PDFCompatibility = read.Int("PDFCompatibility", kDefaultPDFCompatibility);
    m_settings = std::move(s);
}

// A group whose "Always" flag is not 1 is not written, so the file keeps
// whatever an earlier run stored for it. A failed write is not reported.
void CScrivantoApp::SaveSettings() {
    const ConversionSettings& s = m_settings;
    SettingsWriter write;
    write.Int("OutputParam", s.OutputParam);
    write.Int("SaveAs", s.SaveAs);
    write.Int("AfterFinished", s.AfterFinished);
    write.Text("SpecificFolderPath", s.SpecificFolderPath);
    if (s.PropertiesAlways == 1) {
        write.Text("PDFTitle", s.PDFTitle);
        write.Text("PDFAuthor", s.PDFAuthor);
        write.Text("PDFSubject", s.PDFSubject);
        write.Text("PDFKeywords", s.PDFKeywords);
    }
    // Written outside the test above, so that switching the group off is recorded too. Otherwise a
    // 1 from an earlier run would stay in the file and bring the old texts back at the next start.
    write.Int("PropertiesAlways", s.PropertiesAlways);
    if (s.PermissionsAlways == 1) {
        write.Int("UserPasswordUser", s.UserPasswordUser);
        write.Int("UserPasswordOwner", s.UserPasswordOwner);
        write.Secret("UserPassword", s.UserPassword);
        write.Secret("OwnerPassword", s.OwnerPassword);
        for (const PermissionKey& permission : kPermissionKeys)
            write.Int(permission.key, s.*permission.field);
    }
    // Outside its group for the same reason as PropertiesAlways.
    write.Int("PermissionsAlways", s.PermissionsAlways);
    write.Int("PDFCompatibility", s.PDFCompatibility);
    WriteProfileEntries(m_settingsFilePath, kSection, write.Entries());
}
