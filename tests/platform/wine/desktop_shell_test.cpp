// SPDX-License-Identifier: AGPL-3.0-or-later
// The registry walk that decides whether a PDF can be opened, against Wine's
// real registry, and the Windows file operations the conversion relies on.
#include <gtest/gtest.h>
#include <windows.h>
// windows.h makes ReplaceFile a macro for ReplaceFileA; the one called here
// is the platform interface's.
#undef ReplaceFile

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/desktop_shell.h"
#include "platform/file_system.h"
#include "platform/known_folders.h"

namespace {

// One key under the classes root and its default value (none: the key has
// no default value at all).
struct ClassKey {
    // Relative to HKEY_CLASSES_ROOT. Missing parents are created along the way, so one path ending
    // in shell\open\command makes the whole chain.
    const char* path;
    // An empty string is not the same as none: it is written as a default value of no characters,
    // as in the "empty class name" row.
    std::optional<const char*> value;
};

struct OpenVerbCase {
    const char* name;
    std::vector<ClassKey> keys;
    bool opens;
};

// The top-level keys under which every row's paths lie. A row that uses another one must add it
// here, or its keys would survive into the rows after it.
const char* const kTestClasses[] = {".pdf", "ScrivantoTest.Pdf", "ScrivantoTest.Pdf.2"};

void RemoveTestClasses() {
    // Deletes the key with all its subkeys. The result is ignored because most rows create only
    // some of these keys.
    for (const char* name : kTestClasses) RegDeleteTreeA(HKEY_CLASSES_ROOT, name);
}

// A failed ASSERT returns from this function only; the calling test goes on to its own check with
// the keys written so far.
void WriteKeys(const std::vector<ClassKey>& keys) {
    for (const ClassKey& key : keys) {
        HKEY handle = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, key.path, 0, nullptr, 0, KEY_SET_VALUE,
                                  nullptr, &handle, nullptr),
                  ERROR_SUCCESS)
            << key.path;
        if (key.value) {
            // A null name addresses the default value. The size of a REG_SZ counts the terminating
            // null, so "viewer %1" with its 9 characters is written as 10 bytes.
            RegSetValueExA(handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(*key.value),
                           static_cast<DWORD>(std::string(*key.value).size() + 1));
        }
        RegCloseKey(handle);
    }
}

// The walk goes from the default value of .pdf to a class, then to the class its CurVer names, and
// looks for shell\open there. The last two rows fix the rule that a CurVer key, once present,
// decides alone: the first class's own open verb no longer counts, even if CurVer names nothing.
const OpenVerbCase kOpenVerbCases[] = {
    {"no .pdf key", {}, false},
    {"empty class name", {{".pdf", ""}}, false},
    {"class with shell\\open",
     {{".pdf", "ScrivantoTest.Pdf"}, {"ScrivantoTest.Pdf\\shell\\open\\command", "viewer %1"}},
     true},
    {"class name without its key", {{".pdf", "ScrivantoTest.Pdf"}}, false},
    {"another verb only",
     {{".pdf", "ScrivantoTest.Pdf"}, {"ScrivantoTest.Pdf\\shell\\print\\command", "viewer /p"}},
     false},
    {"CurVer to a class with shell\\open",
     {{".pdf", "ScrivantoTest.Pdf"},
      {"ScrivantoTest.Pdf\\CurVer", "ScrivantoTest.Pdf.2"},
      {"ScrivantoTest.Pdf.2\\shell\\open\\command", "viewer %1"}},
     true},
    {"CurVer to a class without shell\\open, though the first has one",
     {{".pdf", "ScrivantoTest.Pdf"},
      {"ScrivantoTest.Pdf\\shell\\open\\command", "viewer %1"},
      {"ScrivantoTest.Pdf\\CurVer", "ScrivantoTest.Pdf.2"},
      {"ScrivantoTest.Pdf.2\\shell\\print", std::nullopt}},
     false},
    {"CurVer without a readable value",
     {{".pdf", "ScrivantoTest.Pdf"},
      {"ScrivantoTest.Pdf\\shell\\open\\command", "viewer %1"},
      {"ScrivantoTest.Pdf\\CurVer", std::nullopt}},
     false},
};

TEST(DesktopShell, FindsTheOpenVerbOfThePdfClassAfterOneCurVerStep) {
    for (const OpenVerbCase& row : kOpenVerbCases) {
        SCOPED_TRACE(row.name);
        // Rows share class names, so each needs a clean start: the shell\open key left by the
        // third row would make the fourth, "class name without its key", find a verb.
        RemoveTestClasses();
        WriteKeys(row.keys);
        EXPECT_EQ(HasPdfOpenVerb(), row.opens);
    }
    RemoveTestClasses();
}

class WindowsFiles : public testing::Test {
protected:
    void SetUp() override {
        // Ends in a backslash so that the tests can append a bare file name.
        m_folder = TemporaryFolder() + "scrivanto-files-test\\";
        CreateFolder(m_folder);
    }
    void TearDown() override {
        // RemoveDirectoryA removes only an empty folder, so the files go first. A test that
        // creates a file under another name has to remove it itself.
        for (const char* name : {"a.pdf", "b.pdf", "settings.ini"}) RemoveFile(m_folder + name);
        RemoveDirectoryA(m_folder.c_str());
    }
    std::string m_folder;
};

TEST_F(WindowsFiles, MoveWithoutReplaceNeverOverwrites) {
    ASSERT_TRUE(ReplaceFileContent(m_folder + "a.pdf", "new"));
    ASSERT_TRUE(ReplaceFileContent(m_folder + "b.pdf", "old"));
    const FileOutcome refused = MoveFileNoReplace(m_folder + "a.pdf", m_folder + "b.pdf");
    EXPECT_FALSE(refused);
    // The system's own words, not a number.
    EXPECT_NE(refused.reason().find("exists"), std::string::npos) << refused.reason();
    EXPECT_EQ(ReadWholeFile(m_folder + "b.pdf"), "old");
    EXPECT_EQ(ReadWholeFile(m_folder + "a.pdf"), "new");
    // Once the name is free the very same move must succeed, which shows that the existing target
    // was the sole reason for the refusal.
    RemoveFile(m_folder + "b.pdf");
    EXPECT_TRUE(MoveFileNoReplace(m_folder + "a.pdf", m_folder + "b.pdf"));
    EXPECT_EQ(ReadWholeFile(m_folder + "b.pdf"), "new");
    EXPECT_FALSE(PathExists(m_folder + "a.pdf"));
}

TEST_F(WindowsFiles, AFileHeldOpenIsInUseAndAReadOnlyOneCannotBeReplaced) {
    const std::string path = m_folder + "a.pdf";
    ASSERT_TRUE(ReplaceFileContent(path, "%PDF"));
    EXPECT_FALSE(IsFileInUse(path));
    EXPECT_EQ(CheckReplaceTarget(path), ReplaceProblem::None);
    {
        // Shares reading only, so while this handle is open any attempt to open the file for
        // writing or deleting fails with a sharing violation.
        const HANDLE held = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        EXPECT_TRUE(IsFileInUse(path));
        EXPECT_EQ(CheckReplaceTarget(path), ReplaceProblem::InUse);
        // Released before the read-only check, so that the next answer depends on the attribute
        // alone.
        CloseHandle(held);
    }
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(CheckReplaceTarget(path), ReplaceProblem::ReadOnly);
    // Windows refuses to delete a read-only file, so the attribute must go before TearDown cleans
    // up.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    // A target that does not exist yet is no obstacle.
    EXPECT_EQ(CheckReplaceTarget(m_folder + "missing.pdf"), ReplaceProblem::None);
}

TEST_F(WindowsFiles, ReplacingPutsTheNewContentInPlaceAndTailsReadBack) {
    ASSERT_TRUE(ReplaceFileContent(m_folder + "b.pdf", "old"));
    ASSERT_TRUE(ReplaceFileContent(m_folder + "a.pdf", "%PDF-1.4\n...\n%%EOF\n"));
    ASSERT_TRUE(ReplaceFile(m_folder + "a.pdf", m_folder + "b.pdf"));
    EXPECT_FALSE(PathExists(m_folder + "a.pdf"));
    EXPECT_TRUE(FlushFileToDisk(m_folder + "b.pdf"));
    // The file holds 19 bytes. Asking for 6 gives just the last line with its newline; asking for
    // 1000, more than there is, gives the whole content and no error.
    for (const auto& [bytes, tail] :
         {std::pair<std::size_t, std::string>{6, "%%EOF\n"}, {1000, "%PDF-1.4\n...\n%%EOF\n"}}) {
        const FileResult<std::string> read = ReadFileTail(m_folder + "b.pdf", bytes);
        ASSERT_TRUE(read) << read.reason();
        EXPECT_EQ(*read, tail);
    }
    const FileResult<std::string> missing = ReadFileTail(m_folder + "missing.pdf", 6);
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.reason().find("not found"), std::string::npos) << missing.reason();
}

TEST_F(WindowsFiles, UniqueFilesNeverShareAName) {
    std::vector<std::string> made;
    for (int i = 0; i < 5; ++i) {
        // The files made earlier stay on disk during the loop, so each call has to find a name
        // that is still free.
        const auto path = CreateUniqueFile(m_folder, "pdfmarks-", ".tmp");
        ASSERT_TRUE(path);
        EXPECT_TRUE(path->starts_with(m_folder + "pdfmarks-")) << *path;
        EXPECT_TRUE(path->ends_with(".tmp"));
        EXPECT_EQ(std::ranges::count(made, *path), 0);
        made.push_back(*path);
    }
    // TearDown does not know these generated names, and its folder removal would fail if they were
    // left.
    for (const std::string& path : made) RemoveFile(path);
}

}  // namespace
