// SPDX-License-Identifier: AGPL-3.0-or-later
#include "platform/folder_paths.h"

#include <gtest/gtest.h>

namespace {

// Feeds tables of inputs to the path helpers and compares the exact text that comes out.
// EnsureTrailingSeparator edits its argument in place, while FolderOfPath and PathInFolder return
// their result. The paths are plain text here: no test creates the folders it names, and the
// tables share no state.
struct FolderCase {
    const char* name;
    std::string input;
    std::string expected;
};

TEST(EnsureTrailingSeparator, AppendsTheSeparatorOnlyWhenTheLastCharacterIsNotOne) {
    const FolderCase cases[] = {
        {"empty text becomes the separator", "", "/"},
        {"folder without separator", "/home/anna", "/home/anna/"},
        {"folder with separator", "/home/anna/", "/home/anna/"},
        {"only the last character counts", "/home/anna//", "/home/anna//"},
        {"a backslash is no separator here", "/home/anna\\", "/home/anna\\/"},
        {"multi-byte last character", "/home/\xE6\x96\x87", "/home/\xE6\x96\x87/"},
    };
    for (const auto& c : cases) {
        // A copy, because the helper changes its argument and the table is const.
        std::string folder = c.input;
        EnsureTrailingSeparator(folder);
        EXPECT_EQ(folder, c.expected) << c.name;
    }
}

TEST(FolderOfPath, KeepsEverythingUpToTheLastSeparator) {
    // The separator stays at the end of the result, so a file name can be appended directly. The
    // helpers can search byte by byte: in UTF-8 every byte of a multi-byte character is 0x80 or
    // above, so none can be mistaken for '/'.
    const FolderCase cases[] = {
        {"program file", "/opt/Tools/scrivanto", "/opt/Tools/"},
        {"file in the root", "/scrivanto", "/"},
        {"no separator at all", "scrivanto", ""},
        {"path ending in a separator", "/opt/Tools/", "/opt/Tools/"},
        {"umlauts and CJK", "/home/j\xC3\xBCrgen/\xE6\x96\x87\xE6\xA1\xA3/scrivanto",
         "/home/j\xC3\xBCrgen/\xE6\x96\x87\xE6\xA1\xA3/"},
    };
    for (const auto& c : cases) EXPECT_EQ(FolderOfPath(c.input), c.expected) << c.name;
}

struct JoinCase {
    char separator;
    const char* folder;
    const char* name;
    const char* joined;
};

// The installer's paths are Windows paths wherever it is built; on this
// platform's own a drive letter means nothing.
TEST(PathInFolder, JoinsWithExactlyOneSeparator) {
    constexpr char kWindows = kWindowsFolderSeparator;
    // With the Windows separator, either slash ends a folder or is dropped from the front of a
    // name, and a name with drive and backslash or a server path replaces the folder; a bare "C:"
    // does not. With '/', such names are ordinary text. An empty side adds no separator.
    const JoinCase cases[] = {
        {kWindows, "C:\\A\\", "B.DLL", "C:\\A\\B.DLL"},
        {kWindows, "C:\\A", "\\B.DLL", "C:\\A\\B.DLL"},
        {kWindows, "C:\\A", "B.DLL", "C:\\A\\B.DLL"},
        {kWindows, "C:\\A/", "B.DLL", "C:\\A/B.DLL"},
        {kWindows, "C:\\A", "/B.DLL", "C:\\A\\B.DLL"},
        {kWindows, "C:\\A", "D:\\B.DLL", "D:\\B.DLL"},
        {kWindows, "C:\\A", "C:", "C:\\A\\C:"},
        {kWindows, "", "B.DLL", "B.DLL"},
        {kWindows, "C:\\A", "", "C:\\A"},
        {kWindows, "C:\\A", "\\\\server\\share\\B.DLL", "\\\\server\\share\\B.DLL"},
        {'/', "/home/jos\xC3\xA9", "Bericht.pdf", "/home/jos\xC3\xA9/Bericht.pdf"},
        {'/', "/home/jos\xC3\xA9/", "Bericht.pdf", "/home/jos\xC3\xA9/Bericht.pdf"},
        {'/', "/srv/spool", "/job", "/srv/spool/job"},
        {'/', "/srv/spool", "d:\\job", "/srv/spool/d:\\job"},
        {'/', "/srv/spool", "\\\\server\\job", "/srv/spool/\\\\server\\job"},
        {'/', "", "job", "job"},
        {'/', "/tmp", "\xD0\x9E\xD1\x82\xD1\x87\xD1\x91\xD1\x82\xD1\x8B 2026",
         "/tmp/\xD0\x9E\xD1\x82\xD1\x87\xD1\x91\xD1\x82\xD1\x8B 2026"},
    };
    for (const JoinCase& c : cases) {
        EXPECT_EQ(PathInFolder(c.folder, c.name, c.separator), c.joined)
            << c.folder << " + " << c.name;
    }
}

}  // namespace
