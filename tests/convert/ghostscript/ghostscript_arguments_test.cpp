// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/ghostscript/ghostscript_arguments.h"
#include "settings/pdf_encryption.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Checks the argument vector that BuildGhostscriptArguments makes from the conversion settings,
// the Ghostscript folders, the output path and a pdfmark file. The security variant and the
// encryption method decide whether password options go in and how far the compatibility level is
// raised; with AES-256 they stay out, since a later pass encrypts. Defaults, Installed and Build
// supply a common starting point, so each test changes only what it is about. Tests that read
// single arguments by index first assert the size, because extra options are inserted at index 8
// and shift those after them.
constexpr int32_t kAes = 0;
constexpr int32_t kRc4 = 1;

// Ghostscript encrypts only the RC4 form, so the vectors below take it.
ConversionSettings Defaults() {
    ConversionSettings s;
    s.disallowCopy = 1;
    s.compatibility = 1;
    s.encryptionMethod = kRc4;
    return s;
}

// Two search folders show how they are joined: colons between them and one more at the end.
GhostscriptFolders Installed() {
    GhostscriptFolders f;
    f.searchPath = {"/gs/fonts", "/gs/10.00.0/lib"};
    f.resourceFolder = "/gs/10.00.0/Resource/";
    return f;
}

// The blank in the output path shows that an argument is passed as it is, without quotes.
std::vector<std::string> Build(SecurityVariant v, const ConversionSettings& s,
                               const GhostscriptFolders& f = Installed()) {
    return BuildGhostscriptArguments(v, s, f, "/out/My File.pdf", "/cfg/pdfmarks-1");
}

TEST(GhostscriptArguments, PlainVectorInOrder) {
    ConversionSettings s = Defaults();
    s.preset = 2;
    // Ghostscript ignores the first entry as the program name and works through the rest in order.
    // The pdfmark file runs before the job, which "-_" reads from standard input. The code after
    // "-c" calls .setpdfwrite only where that operator exists: "where" leaves a dictionary and
    // true, and "pop" drops the dictionary.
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
    const auto pdfmark = std::find(args.begin(), args.end(), "/cfg/pdfmarks-1");
    // A missing option gives end(), which is not less than the pdfmark position, so the comparison
    // below fails for it too.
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
    s.useOpenPassword = 1;
    s.openPassword = "op3n!";
    const auto args = Build(SecurityVariant::OpenPassword, s);
    // The 15 plain arguments plus four for encryption.
    ASSERT_EQ(args.size(), 19u);
    EXPECT_EQ(args[8], "-sUserPassword=op3n!");
    EXPECT_EQ(args[9], "-sOwnerPassword=op3n!");
    EXPECT_EQ(args[10], "-dKeyLength=128");
    EXPECT_EQ(args[11], "-dEncryptionR=3");
    // Whoever opens the file with this password has owner rights, which permission bits do not
    // limit, so none are passed.
    EXPECT_EQ(std::count_if(args.begin(), args.end(),
                            [](const std::string& a) { return a.starts_with("-dPermissions"); }),
              0);
}

TEST(GhostscriptArguments, OwnerVariantWithAndWithoutOpenPassword) {
    ConversionSettings s = Defaults();
    s.useOwnerPassword = 1;
    s.openPassword = "stale";
    s.ownerPassword = "own";
    auto args = Build(SecurityVariant::OwnerAndPermissions, s);
    // One more than with the open password alone, for -dPermissions.
    ASSERT_EQ(args.size(), 20u);
    EXPECT_EQ(args[8], "-sUserPassword=");  // the open password is not required
    // An empty user password lets anyone open the file, while changing its restrictions takes the
    // owner password.
    EXPECT_EQ(args[9], "-sOwnerPassword=own");
    EXPECT_EQ(args[10], "-dPermissions=2092");
    EXPECT_EQ(args[11], "-dKeyLength=128");
    EXPECT_EQ(args[12], "-dEncryptionR=3");

    // The same stored password now counts, because only the flag decides whether it is used.
    s.useOpenPassword = 1;
    args = Build(SecurityVariant::OwnerAndPermissions, s);
    EXPECT_EQ(args[8], "-sUserPassword=stale");
}

// The setting picks a base level, and values outside the list fall back to 1.3. Encryption then
// raises it to the lowest level that supports the method: setting 0 gives 1.3 plain, 1.4 with RC4
// and 1.7 with AES-256. A level already high enough is kept, as 1.5 is with RC4. The plain variant
// ignores the method.
TEST(GhostscriptArguments, CompatibilityLevels) {
    constexpr auto kPlain = SecurityVariant::Plain;
    constexpr auto kOpen = SecurityVariant::OpenPassword;
    constexpr auto kOwner = SecurityVariant::OwnerAndPermissions;
    struct Case {
        int32_t value;
        SecurityVariant variant;
        int32_t method;
        const char* level;
    } cases[] = {
        {0, kPlain, kAes, "1.3"},
        {1, kPlain, kAes, "1.4"},
        {2, kPlain, kAes, "1.5"},
        {3, kPlain, kAes, "1.6"},
        {4, kPlain, kAes, "1.7"},
        {5, kPlain, kAes, "1.7"},  // 2.0 comes from the post-pass
        {6, kPlain, kAes, "1.7"},  // PDF/A-2b
        {7, kPlain, kAes, "1.3"},
        {-1, kPlain, kAes, "1.3"},
        // 128-bit encryption does not exist in 1.3.
        {0, kOpen, kRc4, "1.4"},
        {7, kOwner, kRc4, "1.4"},
        {2, kOpen, kRc4, "1.5"},
        {5, kOwner, kRc4, "1.7"},
        // AES-256 needs 1.7.
        {0, kOpen, kAes, "1.7"},
        {3, kOwner, kAes, "1.7"},
        {5, kOpen, kAes, "1.7"},
        {2, kOpen, 9, "1.7"},  // a stored method outside the list is AES-256
    };
    for (const auto& c : cases) {
        ConversionSettings s;
        s.compatibility = c.value;
        s.encryptionMethod = c.method;
        EXPECT_EQ(CompatibilityLevel(s, c.variant), c.level) << c.value << " " << c.method;
    }
}

// AES-256 is the post-pass's: Ghostscript writes the PDF unencrypted, at
// the level the post-pass keeps.
TEST(GhostscriptArguments, AesLeavesEncryptionToThePostPass) {
    ConversionSettings s = Defaults();
    s.encryptionMethod = kAes;
    s.useOwnerPassword = 1;
    s.ownerPassword = "own";
    ConversionSettings plain = Defaults();
    // Setting 4 means 1.7, the level that AES-256 forces on the other side in place of its 1.4.
    // The RC4 method left in these settings has no effect on the plain variant.
    plain.compatibility = 4;
    EXPECT_EQ(Build(SecurityVariant::OwnerAndPermissions, s), Build(SecurityVariant::Plain, plain));
}

TEST(GhostscriptArguments, ArchiveAsksForPdfA2AndReadsOnlyItsProfile) {
    ConversionSettings s = Defaults();
    s.compatibility = 6;
    GhostscriptFolders folders = Installed();
    // -dSAFER blocks reading files that are not permitted, so the profile needs its own
    // --permit-file-read.
    folders.outputIntentProfile = "/gs/icc/srgb.icc";
    const auto args = Build(SecurityVariant::Plain, s, folders);
    ASSERT_EQ(args.size(), 19u);
    // The four archive options take indexes 8 to 11, which moves the level from 9 to 13.
    const std::vector<std::string> archive(args.begin() + 8, args.begin() + 12);
    EXPECT_EQ(archive, (std::vector<std::string>{"-dPDFA=2", "-dPDFACompatibilityPolicy=2",
                                                 "-sColorConversionStrategy=RGB",
                                                 "--permit-file-read=/gs/icc/srgb.icc"}));
    EXPECT_EQ(args[13], "-dCompatibilityLevel=1.7");
}

TEST(GhostscriptArguments, Presets) {
    // Values outside 0 to 4 give "default" instead of an error.
    const std::pair<int32_t, const char*> cases[] = {
        {0, "default"},  {1, "screen"},  {2, "ebook"},    {3, "printer"},
        {4, "prepress"}, {5, "default"}, {-1, "default"}, {7, "default"},
    };
    for (const auto& [value, preset] : cases) EXPECT_EQ(PresetName(value), preset) << value;
}

// The value is a sum of PDF permission bits. The defaults forbid copying and give 2048 + 32 + 8 +
// 4 = 2092. Allowing copying adds 16, and choosing low-resolution printing takes away 2048: 2092 +
// 16 - 2048 = 60. Stray values always end on the strict side: an allow box of 2 adds nothing,
// while a disallow box of 5 takes away 4 and a low-resolution box of -1 takes away 2048, which
// leaves 40.
TEST(ComputePermissions, Table) {
    struct Case {
        const char* name;
        void (*set)(ConversionSettings&);
        int32_t value;
    } cases[] = {
        {"defaults", [](ConversionSettings&) {}, 2092},
        {"every disallow box, no allow box",
         [](ConversionSettings& s) {
             s.disallowPrint = s.disallowCopy = s.disallowModify = 1;
             s.disallowComments = 1;
         },
         2048},
        {"only low-resolution printing",
         [](ConversionSettings& s) { s.disallowCopy = 0, s.allowLowResolutionPrint = 1; }, 60},
        {"every allow box",
         [](ConversionSettings& s) {
             s.allowFormFilling = s.allowScreenReaders = s.allowAssembly = 1;
         },
         2092 + 256 + 512 + 1024},
        {"a stray allow box grants nothing", [](ConversionSettings& s) { s.allowFormFilling = 2; },
         2092},
        {"a stray disallow box forbids",
         [](ConversionSettings& s) { s.disallowPrint = 5, s.allowLowResolutionPrint = -1; }, 40},
    };
    for (const auto& c : cases) {
        // Fresh settings for each row, so that no row sees the boxes of the one before.
        ConversionSettings s = Defaults();
        c.set(s);
        EXPECT_EQ(ComputePermissions(s), c.value) << c.name;
    }
}

TEST(GhostscriptArguments, MissingGhostscriptFoldersNeverReplaceItsOwnPaths) {
    const auto args = Build(SecurityVariant::Plain, Defaults(), GhostscriptFolders{});
    // Repeating -dNOPAUSE changes nothing and keeps both places filled, so later indexes stay the
    // same. An empty -I or resource folder would be passed on as a real value.
    ASSERT_EQ(args.size(), 15u);
    EXPECT_EQ(args[6], "-dNOPAUSE");
    EXPECT_EQ(args[7], "-dNOPAUSE");
}

// Ghostscript reads "%d" in the output name as a page number, so each percent sign is doubled to
// stand for itself.
TEST(GhostscriptArguments, PercentInTheOutputPathIsLiteral) {
    EXPECT_EQ(EscapeOutputFileName("/a/100%d done.pdf"), "/a/100%%d done.pdf");
    const auto args = BuildGhostscriptArguments(SecurityVariant::Plain, Defaults(), Installed(),
                                                "/a/%s.pdf", "m");
    EXPECT_EQ(args[8], "-sOutputFile=/a/%%s.pdf");
}

}  // namespace
