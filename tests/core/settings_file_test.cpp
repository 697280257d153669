// SPDX-License-Identifier: AGPL-3.0-or-later
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <vector>

#include "app/scrivanto_app.h"
#include "app/secret_text.h"
#include "tests/core/settings_printer.h"
#include "tests/support/test_environment.h"

namespace {

namespace fs = std::filesystem;

// Checks how a settings record becomes the text of Settings.ini and how such text becomes a record
// again. The fixture points one app at a file in a temporary home: LoadFrom writes text and loads
// it, while Save stores a record, saves it and returns the file's text. The app and the file last
// for the whole test, so a save works on whatever the previous step left. Save drops the result of
// SaveSettings, so tests about failures call that directly. KeysInOrder and ValueOf read the text
// without the program's own parser.
const std::string kProgramFolder = "/opt/scrivanto/";

// The record a load gives when the file sets nothing. The folder is a parameter because it depends
// on the environment; the three flags are the defaults that are not zero.
ConversionSettings Defaults(const std::string& specificFolder) {
    ConversionSettings s;
    s.specificFolder = specificFolder;
    s.disallowCopy = 1;
    s.compatibility = 1;
    s.parallelConversion = 1;
    return s;
}

// Every field away from its default, both groups kept.
ConversionSettings FullRecord() {
    ConversionSettings s;
    s.preset = 3;
    s.saveAs = 1;
    s.afterFinished = 2;
    s.specificFolder = "/srv/pdf/";
    // The literal is split because a hexadecimal escape takes in every hex digit that follows:
    // unsplit, "\xBC" would swallow the "be" of "ber". The title below is split before its "e" for
    // the same reason.
    s.lastFolder =
        "/home/user/Bericht \xC3\xBC"
        "ber/";
    s.title =
        "Gr\xC3\xBC\xC3\x9F"
        "e aus M\xC3\xBCnchen";
    s.author = "\xE5\xB1\xB1\xE7\x94\xB0\xE5\xA4\xAA\xE9\x83\x8E";
    s.subject = "\xE4\xB8\xAD\xE6\x96\x87 and \xC3\xA9t\xC3\xA9";
    // A semicolon and a second equals sign inside a value must come back as text, so only the
    // first '=' of a line separates key and value.
    s.keywords = "a, b; c = d";
    s.keepProperties = 1;
    s.openPassword = "open s\xC3\xA9same";
    // Sealed, this takes more than 2046 hexadecimal digits. It has to come back whole, so the 1023
    // limit on texts must not be applied to the stored form.
    s.ownerPassword = std::string(1023, 'o');
    s.useOpenPassword = 1;
    s.useOwnerPassword = 1;
    s.disallowPrint = 1;
    s.allowLowResolutionPrint = 1;
    s.disallowModify = 1;
    // Zero is the unusual value here, since the default is 1; parallelConversion below is the
    // same.
    s.disallowCopy = 0;
    s.disallowComments = 1;
    s.allowFormFilling = 1;
    s.allowScreenReaders = 1;
    s.allowAssembly = 1;
    s.keepPermissions = 1;
    s.compatibility = 2;
    s.encryptionMethod = 1;
    s.parallelConversion = 0;
    return s;
}

// The key of each line of the section, in file order.
std::vector<std::string> KeysInOrder(const std::string& content) {
    std::vector<std::string> keys;
    std::istringstream lines(content);
    for (std::string line; std::getline(lines, line);) {
        // Section headers and junk lines drop out because they have no equals sign. Keys of every
        // section are collected, so this suits files that hold only one.
        const auto equals = line.find('=');
        if (equals != std::string::npos) keys.push_back(line.substr(0, equals));
    }
    return keys;
}

// Finds the first line that begins with the key, in exactly this case and in any section. The
// added '=' keeps "UserPassword" from matching "UserPasswordUser=1".
std::string ValueOf(const std::string& content, const std::string& key) {
    std::istringstream lines(content);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with(key + "=")) return line.substr(key.size() + 1);
    // Tells an absent key from one that is present with an empty value, which gives "".
    return "<missing>";
}

// Gives each test an app whose paths are set by hand, without InitInstance. m_home is declared
// before m_app, so the temporary home is ready before the app is built and outlives it.
class SettingsFileTest : public ::testing::Test {
protected:
    SettingsFileTest() {
        m_app.m_programFolder = kProgramFolder;
        m_app.m_settingsFilePath = m_home.Config() + "/Settings.ini";
    }

    // Replaces the whole file, so nothing from an earlier step of the test can reach the load.
    ConversionSettings LoadFrom(const std::string& content) {
        WriteTextFile(m_app.m_settingsFilePath, content);
        return Load();
    }
    ConversionSettings Load() {
        m_app.LoadSettings();
        return m_app.m_settings;
    }
    std::string Save(const ConversionSettings& settings) {
        m_app.m_settings = settings;
        m_app.SaveSettings();
        return ReadTextFile(m_app.m_settingsFilePath);
    }

    TemporaryHome m_home;
    CScrivantoApp m_app;
};

// A missing file is no error: the load fills in every default.
TEST_F(SettingsFileTest, NoFileGivesTheDefaults) {
    EXPECT_EQ(Load(), Defaults(m_home.Home() + "/"));
}

struct DocumentsCase {
    const char* name;
    std::optional<std::string> userDirs;  // content of user-dirs.dirs
    std::string expected;                 // "~" stands for the home folder
};

TEST_F(SettingsFileTest, DefaultFolderIsTheDocumentsFolderWithItsSeparator) {
    // Only a quoted value that is absolute or starts with $HOME counts, and the last assignment
    // wins. In every other case the home folder itself is the default.
    const DocumentsCase cases[] = {
        {"no user-dirs file", std::nullopt, "~/"},
        {"documents under home", "# comment\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n",
         "~/Dokumente/"},
        {"absolute documents folder", "XDG_DOCUMENTS_DIR=\"/srv/docs\"\n", "/srv/docs/"},
        {"last assignment wins", "XDG_DOCUMENTS_DIR=\"/a\"\nXDG_DOCUMENTS_DIR=\"/b\"\n", "/b/"},
        {"relative value ignored", "XDG_DOCUMENTS_DIR=\"docs\"\n", "~/"},
        {"unquoted value ignored", "XDG_DOCUMENTS_DIR=/srv/docs\n", "~/"},
        {"other folders only", "XDG_MUSIC_DIR=\"$HOME/Music\"\n", "~/"},
        {"UTF-8 folder", "XDG_DOCUMENTS_DIR=\"$HOME/\xE6\x96\x87\xE6\xA1\xA3\"\n",
         "~/\xE6\x96\x87\xE6\xA1\xA3/"},
    };
    for (const auto& c : cases) {
        const std::string userDirsPath = m_home.Config() + "/user-dirs.dirs";
        // Clears what the previous case wrote. Removing a file that is not there is no error, so
        // the first pass works too.
        fs::remove(userDirsPath);
        if (c.userDirs) WriteTextFile(userDirsPath, *c.userDirs);
        std::string expected = c.expected;
        // The home's path is known only at run time: "~/Dokumente/" becomes that path followed by
        // "/Dokumente/".
        if (expected.starts_with('~')) expected.replace(0, 1, m_home.Home());
        EXPECT_EQ(Load().specificFolder, expected) << c.name;
    }
}

TEST_F(SettingsFileTest, WithoutAHomeTheDefaultFolderIsTheProgramFolder) {
    // Without HOME there is neither a documents folder nor a home to fall back on, which leaves
    // the program folder set by the fixture.
    const ScopedProcessVariable noHome("HOME", std::nullopt);
    EXPECT_EQ(Load().specificFolder, kProgramFolder);
}

TEST_F(SettingsFileTest, SpecificFolderFromTheFileIsUsedUnchanged) {
    // A key that is present but empty counts as a value, so the default does not step in. A folder
    // from the file gets no separator added, unlike the default one, so code that uses it must not
    // rely on a trailing slash.
    EXPECT_EQ(LoadFrom("[General Settings]\nSpecificFolderPath=\n").specificFolder, "");
    EXPECT_EQ(LoadFrom("[General Settings]\nSpecificFolderPath=/srv\n").specificFolder, "/srv");
}

TEST_F(SettingsFileTest, FullRecordSurvivesASaveAndALoadByteForByte) {
    Save(FullRecord());
    EXPECT_EQ(Load(), FullRecord());
}

TEST_F(SettingsFileTest, BlanksAndQuotesAroundATextSurviveASaveAndALoad) {
    // Loading strips blanks and a pair of quotes around a value, so saving has to protect such
    // texts: written bare, " padded " would come back as "padded". The lone quote must not be
    // taken for an opening and a closing one at once.
    const std::string texts[] = {
        " padded ", "\ttab first", "\"quoted\"", "'single'",    "\"half",
        "'",        "\"\"",        "  ",         "\" both \" ",
    };
    for (const auto& text : texts) {
        ConversionSettings record = FullRecord();
        // One text from the optional document group and one that is written every time, so both
        // ways of writing are covered.
        record.title = text;
        record.specificFolder = text;
        Save(record);
        EXPECT_EQ(Load(), record) << "[" << text << "]";
    }
}

TEST_F(SettingsFileTest, KeysAreWrittenInTheirFixedOrder) {
    const std::vector<std::string> everyKey = {
        "OutputParam",
        "SaveAs",
        "AfterFinished",
        "SpecificFolderPath",
        "PDFTitle",
        "PDFAuthor",
        "PDFSubject",
        "PDFKeywords",
        "PropertiesAlways",
        "UserPasswordUser",
        "UserPasswordOwner",
        "UserPassword",
        "OwnerPassword",
        "PermissionsPrint",
        "PermissionsHighPrint",
        "PermissionsEdit",
        "PermissionsCopy",
        "PermissionsEditNotes",
        "PermissionsFillAndSign",
        "PermissionsAccessible",
        "PermissionsDocAssembly",
        "PermissionsAlways",
        "PDFCompatibility",
        "EncryptionMethod",
        "ParallelConversion",
        "LastFolder",
    };
    const std::string content = Save(FullRecord());
    EXPECT_TRUE(content.starts_with("[General Settings]\n"));
    EXPECT_EQ(KeysInOrder(content), everyKey);

    // A save keeps keys it does not write, so the group keys of the first save would still be
    // listed.
    fs::remove(m_app.m_settingsFilePath);
    // Of the 26 keys, the 4 document texts and the 12 passwords and permissions are left out,
    // which leaves 10. The two flags are written even when they are 0.
    const std::vector<std::string> withoutGroups = {
        "OutputParam",        "SaveAs",           "AfterFinished",
        "SpecificFolderPath", "PropertiesAlways", "PermissionsAlways",
        "PDFCompatibility",   "EncryptionMethod", "ParallelConversion",
        "LastFolder",
    };
    EXPECT_EQ(KeysInOrder(Save(Defaults("/d/"))), withoutGroups);
}

// The two numbers are the flags as the record holds them, and the two bools say whether each then
// counts as set. Any value other than 0 does, including 2 and -1.
struct GroupCase {
    const char* name;
    int32_t propertiesAlways;
    int32_t permissionsAlways;
    bool keepProperties;
    bool keepPermissions;
};

// A file left by an earlier run that kept both groups.
const std::string kEarlierFile =
    "[General Settings]\n"
    "PDFTitle=old title\nPDFAuthor=old author\nPDFSubject=old subject\nPDFKeywords=old kw\n"
    "PropertiesAlways=1\n"
    "UserPasswordUser=9\nUserPasswordOwner=9\nUserPassword=oldopen\nOwnerPassword=oldowner\n"
    "PermissionsPrint=9\nPermissionsHighPrint=9\nPermissionsEdit=9\nPermissionsCopy=9\n"
    "PermissionsEditNotes=9\nPermissionsFillAndSign=9\nPermissionsAccessible=9\n"
    "PermissionsDocAssembly=9\nPermissionsAlways=1\n";

// A stray flag keeps its group: the passwords and restrictions, or the
// document texts.
TEST_F(SettingsFileTest, GroupsAreWrittenAndTakenOnlyWhileTheirFlagCountsAsChecked) {
    const char* const propertyKeys[] = {"PDFTitle", "PDFAuthor", "PDFSubject", "PDFKeywords"};
    const char* const permissionKeys[] = {
        "UserPasswordUser",       "UserPasswordOwner",     "UserPassword",
        "OwnerPassword",          "PermissionsPrint",      "PermissionsHighPrint",
        "PermissionsEdit",        "PermissionsCopy",       "PermissionsEditNotes",
        "PermissionsFillAndSign", "PermissionsAccessible", "PermissionsDocAssembly"};
    const GroupCase cases[] = {
        {"both kept", 1, 1, true, true},
        {"neither kept", 0, 0, false, false},
        {"only properties kept", 1, 0, true, false},
        {"only permissions kept", 0, 1, false, true},
        {"flags of 2", 2, 2, true, true},
        {"negative flags", -1, -1, true, true},
    };
    for (const auto& c : cases) {
        // Every case starts from the same file, because the save of the case before has changed
        // it.
        WriteTextFile(m_app.m_settingsFilePath, kEarlierFile);
        ConversionSettings record = FullRecord();
        record.keepProperties = c.propertiesAlways;
        record.keepPermissions = c.permissionsAlways;
        const std::string content = Save(record);
        const ConversionSettings loaded = Load();

        const bool keepProperties = c.keepProperties;
        for (const char* key : propertyKeys) {
            const std::string old = ValueOf(kEarlierFile, key);
            // The old values differ from all that FullRecord would write, for example 9 where it
            // has 0 or 1. A value equal to the old one therefore means that the save left the key
            // alone.
            EXPECT_EQ(ValueOf(content, key) == old, !keepProperties) << c.name << ": " << key;
        }
        // The old title is still in the file when the flag is 0, yet the load must not take it:
        // the flag rules reading as well as writing.
        EXPECT_EQ(loaded.title, keepProperties ? record.title : "") << c.name;
        EXPECT_EQ(loaded.keywords, keepProperties ? record.keywords : "") << c.name;

        const bool keepPermissions = c.keepPermissions;
        for (const char* key : permissionKeys) {
            const std::string old = ValueOf(kEarlierFile, key);
            EXPECT_EQ(ValueOf(content, key) == old, !keepPermissions) << c.name << ": " << key;
        }
        // Only fields of the group are compared, so the folder does not matter. disallowCopy tells
        // the two sources apart, being 0 in the record and 1 among the defaults.
        ConversionSettings expected = keepPermissions ? record : Defaults("");
        EXPECT_EQ(loaded.openPassword, expected.openPassword) << c.name;
        EXPECT_EQ(loaded.ownerPassword, expected.ownerPassword) << c.name;
        EXPECT_EQ(loaded.useOpenPassword, expected.useOpenPassword) << c.name;
        EXPECT_EQ(loaded.useOwnerPassword, expected.useOwnerPassword) << c.name;
        EXPECT_EQ(loaded.disallowPrint, expected.disallowPrint) << c.name;
        EXPECT_EQ(loaded.disallowCopy, expected.disallowCopy) << c.name;
        EXPECT_EQ(loaded.allowAssembly, expected.allowAssembly) << c.name;
    }
}

TEST_F(SettingsFileTest, LongTitleComesBackAsItsFirst1023Characters) {
    ConversionSettings record = FullRecord();
    record.title = std::string(1500, 't');
    // The limit counts bytes, and a character is never cut in two. 1022 letters and one character
    // of three bytes make 1025; a cut at 1023 would leave a lone first byte, so the whole
    // character goes and 1022 remain.
    record.author = std::string(1022, 'a') + "\xE6\x96\x87";  // would split at 1023
    Save(record);
    const ConversionSettings loaded = Load();
    EXPECT_EQ(loaded.title, std::string(1023, 't'));
    EXPECT_EQ(loaded.author, std::string(1022, 'a'));
}

// The same text is stored under two keys with different defaults, which separates the two
// fallbacks: "abc" gives 0 and 1, each key's default, while "7" gives 0 and 0, the first entry of
// each list.
struct IntegerFileCase {
    const char* name;
    std::string value;
    int32_t outputParam;       // default 0
    int32_t pdfCompatibility;  // default 1
};

// Text that holds no number reads as the key's default; a number outside
// its list reads as the list's first entry.
TEST_F(SettingsFileTest, IntegerValuesReadByTheirLeadingDigitsWithinTheirList) {
    // The two huge numbers exceed 32 and 64 bits. They still count as numbers outside the list, so
    // PDFCompatibility becomes 0 and not its default 1.
    const IntegerFileCase cases[] = {
        {"in range", "2", 2, 2},
        {"out of the list's range", "7", 0, 0},
        {"negative (a list left without selection)", "-1", 0, 0},
        {"letters", "abc", 0, 1},
        {"trailing letters", "2abc", 2, 2},
        {"empty", "", 0, 1},
        {"blanks only", "   ", 0, 1},
        {"overflow", "4294967296", 0, 0},
        {"ten to the thirtieth", "1000000000000000000000000000000", 0, 0},
        {"quoted", "\"2\"", 2, 2},
    };
    for (const auto& c : cases) {
        const ConversionSettings loaded = LoadFrom("[General Settings]\nOutputParam=" + c.value +
                                                   "\nPDFCompatibility=" + c.value + "\n");
        EXPECT_EQ(loaded.preset, c.outputParam) << c.name;
        EXPECT_EQ(loaded.compatibility, c.pdfCompatibility) << c.name;
    }
}

// A list left without a selection, or any value the record came to hold
// that the program cannot use, is written as what it acts as.
TEST_F(SettingsFileTest, UnusableValuesInTheRecordAreWrittenAsWhatTheyActAs) {
    ConversionSettings record = Defaults("/d/");
    record.preset = -1;
    // The lowest 32-bit value, written as a subtraction because 2147483648 does not fit an int.
    record.afterFinished = -2147483647 - 1;
    record.compatibility = 9;
    record.encryptionMethod = 2;
    // Counts as set and is written as 1. It also switches the permission keys on, without which
    // the last two checks would find them missing.
    record.keepPermissions = 2;
    record.disallowPrint = 5;
    // An odd value ends on the restricting side both ways: 5 in a "disallow" field is written as
    // 1, but 5 in an "allow" field as 0.
    record.allowAssembly = 5;
    const std::string content = Save(record);
    EXPECT_EQ(ValueOf(content, "OutputParam"), "0");
    EXPECT_EQ(ValueOf(content, "AfterFinished"), "0");
    EXPECT_EQ(ValueOf(content, "PDFCompatibility"), "0");
    EXPECT_EQ(ValueOf(content, "EncryptionMethod"), "0");
    EXPECT_EQ(ValueOf(content, "PermissionsAlways"), "1");
    EXPECT_EQ(ValueOf(content, "PermissionsPrint"), "1");
    EXPECT_EQ(ValueOf(content, "PermissionsDocAssembly"), "0");
}

TEST_F(SettingsFileTest, ReadingIgnoresCaseBlanksQuotesAndGarbage) {
    // The first match wins, for keys and for sections: OutputParam is 2 from the padded lower-case
    // line, not the later 3, and AfterFinished stays 0 because it stands in a second section of
    // the same name. Quotes keep the blanks inside them, while those outside and the carriage
    // return are dropped.
    const std::string content =
        "\x01\x02 binary junk \xFF\xFE\n"
        "OutputParam=4\n"  // before any section: not ours
        "[Other]\nSaveAs=1\n"
        "[general settings]\n"
        "no equals sign here\n"
        "=value without key\n"
        "  outputparam  =  2  \n"
        "OutputParam=3\n"
        "PDFCOMPATIBILITY='0'\n"
        "SpecificFolderPath = \" /srv/with blanks/ \" \r\n"
        "[General Settings]\nAfterFinished=2\n";
    const ConversionSettings loaded = LoadFrom(content);
    EXPECT_EQ(loaded.preset, 2);
    EXPECT_EQ(loaded.saveAs, 0);
    EXPECT_EQ(loaded.afterFinished, 0);
    EXPECT_EQ(loaded.compatibility, 0);
    EXPECT_EQ(loaded.specificFolder, " /srv/with blanks/ ");
}

// The text as UTF-16 bytes in the given order, without a mark.
std::string Utf16Bytes(std::u16string_view text, bool bigEndian) {
    std::string bytes;
    for (const char16_t unit : text) {
        // Works on code units, not characters: U+041A gives 04 1A in big-endian order and 1A 04 in
        // little-endian. A character beyond U+FFFF is already two units in the text and gives four
        // bytes.
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

// Notepad saves "Unicode" as UTF-16 little-endian with a byte order mark;
// such a file was read as garbage, every key its default, without a word.
// It is read, and a save keeps its form and everything else in it.
TEST_F(SettingsFileTest, UnicodeFilesAreReadAndSavedInTheirOwnForm) {
    const std::u16string text =
        u"; Заметки\r\n[Мои настройки]\r\nКлюч=Значение\r\n[General Settings]\r\n"
        u"SaveAs=1\r\nSpecificFolderPath=/srv/Отчёты 2026/\r\nPropertiesAlways=1\r\n"
        u"PDFTitle=Отчёт für José \U0001F4C4\r\n";
    // Must stay the same text as the UTF-16 literal above, because all cases share one set of
    // expected values.
    const std::string utf8 =
        "; Заметки\r\n[Мои настройки]\r\nКлюч=Значение\r\n[General Settings]\r\n"
        "SaveAs=1\r\nSpecificFolderPath=/srv/Отчёты 2026/\r\nPropertiesAlways=1\r\n"
        "PDFTitle=Отчёт für José \U0001F4C4\r\n";
    struct Case {
        const char* name;
        std::string mark;
        // A std::string, because plain Latin letters in UTF-16 contain zero bytes, at which a C
        // string would end.
        std::string body;
        std::string keptLine;  // as the form stores it
    };
    const Case cases[] = {
        {"UTF-16 little-endian (Notepad's Unicode)", "\xFF\xFE", Utf16Bytes(text, false),
         Utf16Bytes(u"Ключ=Значение\r\n", false)},
        {"UTF-16 big-endian", "\xFE\xFF", Utf16Bytes(text, true),
         Utf16Bytes(u"Ключ=Значение\r\n", true)},
        {"UTF-8 with a mark", "\xEF\xBB\xBF", utf8, "Ключ=Значение\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConversionSettings loaded = LoadFrom(c.mark + c.body);
        EXPECT_EQ(loaded.saveAs, 1);
        EXPECT_EQ(loaded.specificFolder, "/srv/Отчёты 2026/");
        EXPECT_EQ(loaded.title, "Отчёт für José \U0001F4C4");

        // A real change, so the save has to put a new value into the text in the file's own
        // encoding.
        loaded.saveAs = 0;
        const std::string saved = Save(loaded);
        EXPECT_TRUE(saved.starts_with(c.mark));
        EXPECT_NE(saved.find(c.keptLine), std::string::npos);
        // New lines in another encoding than the rest would not be read back, so this load proves
        // the file is still uniform.
        const ConversionSettings again = Load();
        EXPECT_EQ(again.saveAs, 0);
        EXPECT_EQ(again.title, "Отчёт für José \U0001F4C4");
    }
}

TEST_F(SettingsFileTest, OtherKeysAndSectionsStayUntouched) {
    // Holds an OutputParam in a foreign section and one in lower case in the program's own, to
    // show that the section decides and that case does not.
    const std::string before =
        "; written by hand\n"
        "[Window]\nLeft=10\nOutputParam=99\n\n"
        "[General Settings]\n"
        "Language=de\n"
        "outputparam=0\n"
        "junk line\n"
        "\n"
        "[Recent]\nFile1=/tmp/a.pdf\n";
    // The existing key is updated where it stands and keeps its spelling. Missing keys follow the
    // section's last line that is not blank, so the blank line before the next section stays in
    // place.
    const std::string expected =
        "; written by hand\n"
        "[Window]\nLeft=10\nOutputParam=99\n\n"
        "[General Settings]\n"
        "Language=de\n"
        "outputparam=0\n"
        "junk line\n"
        "SaveAs=0\nAfterFinished=0\nSpecificFolderPath=/d/\n"
        "PropertiesAlways=0\nPermissionsAlways=0\nPDFCompatibility=1\nEncryptionMethod="
        "0\nParallelConversion=1\nLastFolder=\n"
        "\n"
        "[Recent]\nFile1=/tmp/a.pdf\n";
    WriteTextFile(m_app.m_settingsFilePath, before);
    EXPECT_EQ(Save(Defaults("/d/")), expected);
    // The keys added by the first save must now be found and replaced, not appended again.
    EXPECT_EQ(Save(Defaults("/d/")), expected) << "a second save changes nothing";
}

TEST_F(SettingsFileTest, LineBreaksInAValueCannotCreateKeysOrSections) {
    ConversionSettings record = Defaults("/d/\n[General Settings]\nSaveAs=1");
    // Without this flag the title would not be written at all.
    record.keepProperties = 1;
    record.title = "title\r\nOutputParam=4\rPDFCompatibility=0";
    Save(record);
    const ConversionSettings loaded = Load();
    EXPECT_EQ(loaded.preset, 0);
    EXPECT_EQ(loaded.saveAs, 0);
    EXPECT_EQ(loaded.compatibility, 1);
    // Each break character becomes one blank, so "\r\n" leaves two and the lone "\r" one. The rest
    // of the text stays in the value, where it cannot act as a line of its own.
    EXPECT_EQ(loaded.title, "title  OutputParam=4 PDFCompatibility=0");
    EXPECT_EQ(loaded.specificFolder, "/d/ [General Settings] SaveAs=1");
}

TEST_F(SettingsFileTest, ClearPasswordFromAnEarlierVersionIsRewrittenProtected) {
    // Neither password can be a sealed text, so both are taken as they are, once the blanks and
    // quotes around the second are gone.
    const ConversionSettings loaded = LoadFrom(
        "[General Settings]\nPermissionsAlways=1\nUserPassword=open\nOwnerPassword= \"owner\" \n");
    EXPECT_EQ(loaded.openPassword, "open");
    EXPECT_EQ(loaded.ownerPassword, "owner");

    const std::string content = Save(loaded);
    EXPECT_NE(ValueOf(content, "UserPassword"), "open");
    EXPECT_EQ(UnprotectSecret(ValueOf(content, "UserPassword")), "open");
    EXPECT_EQ(UnprotectSecret(ValueOf(content, "OwnerPassword")), "owner");
    // The search minds case, so the "Owner" in the key names does not match; only a password left
    // in clear could.
    EXPECT_EQ(content.find("owner"), std::string::npos);
    EXPECT_EQ(Load(), loaded);
}

// The password is never its sealed text, and the stored value survives the
// run until the user enters a new password.
TEST_F(SettingsFileTest, PasswordProtectedForAnotherUserIsUnreadableAndKept) {
    std::string foreign;
    {
        // The block limits the other data folder to the sealing. The load that follows looks in
        // the usual one, where this key does not exist.
        const ScopedProcessVariable otherUser("XDG_DATA_HOME", m_home.Root() + "/other");
        foreign = ProtectSecret("theirs").value();
    }
    const ConversionSettings loaded = LoadFrom(
        "[General Settings]\nPermissionsAlways=1\nUserPasswordUser=1\nUserPassword=" + foreign +
        "\n");
    EXPECT_EQ(loaded.openPassword, "");
    // The flag tells this case from a password that is stored empty, since the field is "" in
    // both.
    EXPECT_TRUE(m_app.m_passwordsUnreadable);
    // An empty password normally overwrites the stored one. Here the app has to remember from its
    // load that the value was unreadable, so the save must go through the same app.
    EXPECT_EQ(ValueOf(Save(loaded), "UserPassword"), foreign);

    ConversionSettings entered = loaded;
    // A password that is not empty ends the protection of the old value and is sealed with this
    // user's key.
    entered.openPassword = "new";
    EXPECT_EQ(UnprotectSecret(ValueOf(Save(entered), "UserPassword")), "new");
}

TEST_F(SettingsFileTest, PasswordThatCannotBeSealedKeepsTheStoredValueAndIsReported) {
    const std::string before = "[General Settings]\nUserPassword=OLD\n";
    WriteTextFile(m_app.m_settingsFilePath, before);
    fs::create_directories(m_home.Data() + "/Tavrol/Scrivanto");
    // A damaged key makes sealing fail without affecting the settings file itself.
    WriteTextFile(m_home.Data() + "/Tavrol/Scrivanto/secret.key", "damaged");
    m_app.m_settings = FullRecord();
    // False does not mean that nothing was written: the other keys are saved, as OutputParam shows
    // below, and only the passwords are held back.
    EXPECT_FALSE(m_app.SaveSettings());
    const std::string content = ReadTextFile(m_app.m_settingsFilePath);
    EXPECT_EQ(ValueOf(content, "UserPassword"), "OLD");
    // There was no stored value to keep, so the key stays out; it is written neither empty nor in
    // clear.
    EXPECT_EQ(ValueOf(content, "OwnerPassword"), "<missing>");
    EXPECT_EQ(ValueOf(content, "OutputParam"), "3");
}

TEST_F(SettingsFileTest, EmptyPasswordsAreWrittenEmpty) {
    ConversionSettings record = FullRecord();
    record.openPassword.clear();
    record.ownerPassword.clear();
    const std::string content = Save(record);
    // The keys are present with no value. If they were left out, a password from an earlier save
    // would stay in the file and come back.
    EXPECT_EQ(ValueOf(content, "UserPassword"), "");
    EXPECT_EQ(ValueOf(content, "OwnerPassword"), "");
}

TEST_F(SettingsFileTest, UnwritableSettingsFolderSavesNothingAndLoadsDefaults) {
    struct Case {
        const char* name;
        std::string settingsFile;
    };
    // A file in the folder's place, and /proc in the last case, stop even root from creating the
    // folder, which permissions would not.
    WriteTextFile(m_home.Config() + "/Tavrol", "a file");
    const Case cases[] = {
        // A missing folder is made when the settings are saved, unless it
        // cannot be.
        {"folder missing below a file", m_home.Config() + "/Tavrol/missing/Settings.ini"},
        {"a file where a folder should be", m_home.Config() + "/Tavrol/Scrivanto/Settings.ini"},
        {"folder of the system", "/proc/Scrivanto/Settings.ini"},
    };
    for (const auto& c : cases) {
        m_app.m_settingsFilePath = c.settingsFile;
        // Differs from the defaults in nearly every field, so the load below has to replace the
        // record even though no file exists.
        m_app.m_settings = FullRecord();
        EXPECT_FALSE(m_app.SaveSettings()) << c.name;
        EXPECT_FALSE(fs::exists(c.settingsFile)) << c.name;
        EXPECT_EQ(Load(), Defaults(m_home.Home() + "/")) << c.name;
    }
}

TEST_F(SettingsFileTest, ReadOnlySettingsFolderKeepsTheOldFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    const std::string folder = m_home.Config() + "/ro";
    fs::create_directory(folder);
    m_app.m_settingsFilePath = folder + "/Settings.ini";
    WriteTextFile(m_app.m_settingsFilePath, "[General Settings]\nSaveAs=1\n");
    // The folder can be entered and read, but no file can be created in it. The settings file
    // stays writable, so a save that wrote straight into it would succeed and fail this test.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    m_app.m_settings = FullRecord();
    m_app.SaveSettings();
    // Write access has to return before the temporary home is cleared away. No assertion stands in
    // between, because one that ended the test early would skip this step.
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(ReadTextFile(m_app.m_settingsFilePath), "[General Settings]\nSaveAs=1\n");
}

TEST_F(SettingsFileTest, SavedFileIsPrivateWhenNewAndKeepsThePermissionsItHad) {
    Save(Defaults("/d/"));
    EXPECT_EQ(fs::status(m_app.m_settingsFilePath).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    const auto shared = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    // Adds read access for the group. The next save must carry that over and not fall back to the
    // owner-only mode of a new file.
    fs::permissions(m_app.m_settingsFilePath, shared);
    Save(Defaults("/d/"));
    EXPECT_EQ(fs::status(m_app.m_settingsFilePath).permissions(), shared);
}

}  // namespace
