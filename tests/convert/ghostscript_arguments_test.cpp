// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/ghostscript_arguments.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Checks how conversion settings become the argument vector that starts Ghostscript.
// BuildGhostscriptArguments combines them with the installed folders, the output path and a
// pdfmark file, and the security variant decides which password and permission options are added.
// CompatibilityLevel, PresetName, ComputePermissions and EscapeOutputFileName each work out one
// part and are also tested directly. The encryption options go in at index 8, so tests that look
// up arguments by number assert the size before they do.
ConversionSettings Defaults() {
    ConversionSettings s;
    s.PermissionsCopy = 1;
    s.PDFCompatibility = 1;
    return s;
}

// The version folder appears in both the search path and the resource folder, which go into two
// separate options.
GhostscriptFolders Installed() {
    GhostscriptFolders f;
    f.searchPath = {"/gs/fonts", "/gs/10.00.0/lib"};
    f.resourceFolder = "/gs/10.00.0/Resource/";
    return f;
}

std::vector<std::string> Build(SecurityVariant v, const ConversionSettings& s,
                               const GhostscriptFolders& f = Installed()) {
    return BuildGhostscriptArguments(v, s, f, "/out/My File.pdf", "/cfg/pdfmarks-1");
}

TEST(GhostscriptArguments, PlainVectorInOrder) {
    ConversionSettings s = Defaults();
    s.OutputParam = 2;
    // The whole vector is compared because Ghostscript handles arguments from left to right: the
    // options come first, then the pdfmark file, then the code after "-c", and last "-_", which
    // takes the job from standard input. The first entry only fills the place of the program name.
    const std::vector<std::string> expected = {
        "PS2PDF",
        "-dNOPAUSE",
        "-dBATCH",
        "-dSAFER",
        "-dQUIET",
        "-sDEVICE=pdfwrite",
        "-I/gs/fonts:/gs/10.00.0/lib:",
        "-sGenericResourceDir=/gs/10.00.0/Resource/",
        "-sOutputFile=/out/My File.pdf",
        "-dCompatibilityLevel=1.4",
        "-dPDFSETTINGS=/ebook",
        "/cfg/pdfmarks-1",
        "-c",
        "/.setpdfwrite where { pop .setpdfwrite } if",
        "-_",
    };
    EXPECT_EQ(Build(SecurityVariant::Plain, s), expected);
}

TEST(GhostscriptArguments, LevelAndPresetComeBeforeTheFirstFileOperand) {
    const auto args = Build(SecurityVariant::OwnerAndPermissions, Defaults());
    // Ghostscript starts running PostScript at the first file, and options placed after it would
    // come too late for that file.
    const auto pdfmark = std::find(args.begin(), args.end(), "/cfg/pdfmarks-1");
    const auto level = std::find_if(args.begin(), args.end(), [](const std::string& a) {
        return a.starts_with("-dCompatibilityLevel=");
    });
    const auto preset = std::find_if(args.begin(), args.end(), [](const std::string& a) {
        return a.starts_with("-dPDFSETTINGS=");
    });
    EXPECT_LT(level, pdfmark);
    EXPECT_LT(preset, pdfmark);
}

TEST(GhostscriptArguments, OpenPasswordServesAsOwnerPasswordToo) {
    ConversionSettings s = Defaults();
    s.UserPasswordUser = 1;
    s.UserPassword = "op3n!";
    const auto args = Build(SecurityVariant::OpenPassword, s);
    // Four encryption options on top of the 15 plain arguments.
    ASSERT_EQ(args.size(), 19u);
    EXPECT_EQ(args[8], "-sUserPassword=op3n!");
    EXPECT_EQ(args[9], "-sOwnerPassword=op3n!");
    EXPECT_EQ(args[10], "-dKeyLength=128");
    EXPECT_EQ(args[11], "-dEncryptionR=3");
    // Opening with the owner password gives full rights, so permissions would restrict nobody
    // here.
    EXPECT_EQ(std::count_if(args.begin(), args.end(),
                            [](const std::string& a) { return a.starts_with("-dPermissions"); }),
              0);
}

TEST(GhostscriptArguments, OwnerVariantWithAndWithoutOpenPassword) {
    ConversionSettings s = Defaults();
    s.UserPasswordOwner = 1;
    // Left in the settings while UserPasswordUser is not set, so it must not reach the file.
    s.UserPassword = "stale";
    s.OwnerPassword = "own";
    auto args = Build(SecurityVariant::OwnerAndPermissions, s);
    ASSERT_EQ(args.size(), 20u);
    EXPECT_EQ(args[8], "-sUserPassword=");  // the open password is not required
    EXPECT_EQ(args[9], "-sOwnerPassword=own");
    // 2092 is what ComputePermissions gives for Defaults, where only copying is forbidden.
    EXPECT_EQ(args[10], "-dPermissions=2092");
    EXPECT_EQ(args[11], "-dKeyLength=128");
    EXPECT_EQ(args[12], "-dEncryptionR=3");

    // Setting the flag is enough to bring the stored password into the arguments.
    s.UserPasswordUser = 1;
    args = Build(SecurityVariant::OwnerAndPermissions, s);
    EXPECT_EQ(args[8], "-sUserPassword=stale");
}

TEST(GhostscriptArguments, CompatibilityLevels) {
    struct Case {
        int32_t value;
        SecurityVariant variant;
        const char* level;
    } cases[] = {
        {0, SecurityVariant::Plain, "1.3"},
        {1, SecurityVariant::Plain, "1.4"},
        {2, SecurityVariant::Plain, "1.5"},
        {7, SecurityVariant::Plain, "1.3"},
        {-1, SecurityVariant::Plain, "1.3"},
        // 128-bit encryption does not exist in 1.3.
        {0, SecurityVariant::OpenPassword, "1.4"},
        {7, SecurityVariant::OwnerAndPermissions, "1.4"},
        {2, SecurityVariant::OpenPassword, "1.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompatibilityLevel(c.value, c.variant), c.level) << c.value;
}

TEST(GhostscriptArguments, Presets) {
    // An unknown number falls back to "default", the same as 0.
    const std::pair<int32_t, const char*> cases[] = {
        {0, "default"},  {1, "screen"},  {2, "ebook"},    {3, "printer"},
        {4, "prepress"}, {5, "default"}, {-1, "default"}, {7, "default"},
    };
    for (const auto& [value, preset] : cases) EXPECT_EQ(PresetName(value), preset) << value;
}

// The result adds up PDF permission bits. PermissionsPrint, PermissionsEdit and
// PermissionsEditNotes take bits away when set: from 2092 they remove 4 + 8 + 32 and leave 2048.
// PermissionsHighPrint, when set, removes that 2048, so with copying allowed (16) the sum is 4 + 8
// + 16 + 32 = 60.
TEST(ComputePermissions, Table) {
    struct Case {
        const char* name;
        // Changes the settings that Defaults gives, so a row names only what differs from them.
        void (*set)(ConversionSettings&);
        int32_t value;
    } cases[] = {
        {"defaults", [](ConversionSettings&) {}, 2092},
        {"every disallow box, no allow box",
         [](ConversionSettings& s) {
             s.PermissionsPrint = s.PermissionsCopy = s.PermissionsEdit = 1;
             s.PermissionsEditNotes = 1;
         },
         2048},
        {"only low-resolution printing",
         [](ConversionSettings& s) { s.PermissionsCopy = 0, s.PermissionsHighPrint = 1; }, 60},
        {"every allow box",
         [](ConversionSettings& s) {
             // These three work the other way round: 1 grants a right and adds its bit. A value of
             // 2 adds nothing, whereas any of the tested non-zero values in a forbidding field
             // forbids.
             s.PermissionsFillAndSign = s.PermissionsAccessible = s.PermissionsDocAssembly = 1;
         },
         2092 + 256 + 512 + 1024},
        {"a stray allow box grants nothing",
         [](ConversionSettings& s) { s.PermissionsFillAndSign = 2; }, 2092},
        {"a stray disallow box forbids",
         [](ConversionSettings& s) { s.PermissionsPrint = 5, s.PermissionsHighPrint = -1; }, 40},
    };
    for (const auto& c : cases) {
        ConversionSettings s = Defaults();
        c.set(s);
        EXPECT_EQ(ComputePermissions(s), c.value) << c.name;
    }
}

TEST(GhostscriptArguments, MissingGhostscriptFoldersNeverReplaceItsOwnPaths) {
    const auto args = Build(SecurityVariant::Plain, Defaults(), GhostscriptFolders{});
    // The size is the same as with folders, because a harmless second and third -dNOPAUSE stand in
    // for the two folder options. Without a folder, Ghostscript then keeps its built-in paths.
    ASSERT_EQ(args.size(), 15u);
    EXPECT_EQ(args[6], "-dNOPAUSE");
    EXPECT_EQ(args[7], "-dNOPAUSE");
}

TEST(GhostscriptArguments, PercentInTheOutputPathIsLiteral) {
    // A single "%d" would be replaced by the page number and the file would land under another
    // name.
    EXPECT_EQ(EscapeOutputFileName("/a/100%d done.pdf"), "/a/100%%d done.pdf");
    const auto args = BuildGhostscriptArguments(SecurityVariant::Plain, Defaults(), Installed(),
                                                "/a/%s.pdf", "m");
    EXPECT_EQ(args[8], "-sOutputFile=/a/%%s.pdf");
}

}  // namespace
