// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/output_target.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/file_system.h"
#include "platform/folder_paths.h"
#include "platform/posix/unique_fd.h"

#include "tests/convert/recording_ui.h"
#include "tests/support/test_environment.h"

namespace {

// Runs the choice of an output file and the final move against real files in a temporary folder,
// with a recording user interface in place of dialogs. ChooseOutputTarget takes its folder from
// the caller's request, the specific folder or the dialog, and MoveIntoPlace later moves a
// finished file there. Choosing creates no file, so the name can be taken in between: with
// replaceExisting set the move overwrites, without it the move takes the next free number and
// stores the new name in the target's path. Further tests cover path limits, links, permissions
// and the messages for files that cannot be replaced.
void Touch(const std::string& path, const std::string& text = "old") {
    std::ofstream(path) << text;
}

// GoogleTest builds a new fixture for each test, so files, recorded questions and settings do not
// carry over from one to the next.
class OutputTargetTest : public ::testing::Test {
protected:
    TempFolder dir;
    RecordingUi ui;
    // Left at their defaults, and with an empty request, the settings lead to the save dialog;
    // saveAs = 1 selects specificFolder instead.
    ConversionSettings settings;
};

TEST_F(OutputTargetTest, SpecificFolderNeverOverwritesAndAsksNoQuestion) {
    settings.saveAs = 1;
    settings.specificFolder = dir.path();  // given without a trailing separator
    Touch(dir.file("Report.pdf"));
    Touch(dir.file("Report (2).pdf"));
    const auto target = ChooseOutputTarget("Report.pdf", settings, {}, ui);
    ASSERT_TRUE(target);
    // Numbering starts at 2 and skips what exists: Report.pdf and Report (2).pdf are taken, so the
    // result is (3).
    EXPECT_EQ(target->path, dir.file("Report (3).pdf"));
    EXPECT_FALSE(target->replaceExisting);
    EXPECT_EQ(ui.asked, 0);
    EXPECT_TRUE(ui.errors.empty());
}

TEST_F(OutputTargetTest, MissingSpecificFolderIsToldThenTheDialogDecides) {
    settings.saveAs = 1;
    settings.specificFolder = dir.file("gone/");
    ui.answer = dir.file("chosen.pdf");
    const auto target = ChooseOutputTarget("Report.pdf", settings, {}, ui);
    ASSERT_EQ(ui.errors.size(), 1u);
    EXPECT_NE(ui.errors[0].find(dir.file("gone/")), std::string::npos);
    EXPECT_EQ(ui.asked, 1);
    EXPECT_EQ(ui.proposed, "Report.pdf");
    ASSERT_TRUE(target);
    EXPECT_EQ(target->path, dir.file("chosen.pdf"));
    // A name that came from the dialog was picked by the user, so an existing file of that name
    // may be replaced; an automatically numbered name gives false.
    EXPECT_TRUE(target->replaceExisting);
}

TEST_F(OutputTargetTest, AskWhenCreatingShowsTheDialogAndCancelGivesNothing) {
    // An empty answer stands for a cancelled dialog. It must come back as no target, not as a
    // target with an empty path.
    ui.answer.reset();
    EXPECT_FALSE(ChooseOutputTarget("Report.pdf", settings, {}, ui));
    EXPECT_EQ(ui.asked, 1);
}

// The save dialog starts in the folder last saved to while it exists, else
// in the documents folder; never in the working folder (the empty default).
TEST_F(OutputTargetTest, SaveDialogStartsInTheLastFolderElseInTheDocumentsFolder) {
    ScopedProcessVariable home("HOME", dir.path());
    // HOME alone would not fix the documents folder, since a user-dirs file in the configuration
    // folder can name another. Pointing at a folder that does not exist leaves HOME itself as the
    // fallback.
    ScopedProcessVariable config("XDG_CONFIG_HOME", dir.file("no-config"));
    struct Case {
        const char* name;
        std::string lastFolder;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"last folder exists", dir.path() + "/", dir.path() + "/"},
        {"never saved", "", dir.path()},
        {"last folder gone", dir.file("gone/"), dir.path()},
    };
    for (const Case& c : cases) {
        settings.lastFolder = c.lastFolder;
        // The returned target does not matter here; the call is made for the start folder that the
        // dialog records.
        ChooseOutputTarget("Report.pdf", settings, {}, ui);
        EXPECT_EQ(ui.startFolder, c.expected) << c.name;
    }
}

TEST_F(OutputTargetTest, CallersFolderUsesTheProposedNameAndUntitledForAnEmptyTitle) {
    ConversionRequest request;
    // An existing folder as the caller's path supplies just the folder; the file name still comes
    // from the proposed name.
    request.outputPath = dir.path();
    auto target = ChooseOutputTarget("Budget.pdf", settings, request, ui);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->path, dir.file("Budget.pdf"));
    // Without its extension this name is empty, so Untitled takes its place.
    target = ChooseOutputTarget(".pdf", settings, request, ui);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->path, dir.file("Untitled.pdf"));
    EXPECT_EQ(ui.asked, 0);
}

TEST_F(OutputTargetTest, MoveIntoPlaceReplacesANamedFileButNumbersAPickedOne) {
    Touch(dir.file("named.pdf"));
    Touch(dir.file("tmp1"), "new1");
    // replaceExisting is true here, so the move overwrites the old text and keeps the path.
    OutputTarget named{dir.file("named.pdf"), true, {}};
    ASSERT_TRUE(MoveIntoPlace(SystemFileOps(), dir.file("tmp1"), named));
    EXPECT_EQ(ReadTextFile(dir.file("named.pdf")), "new1");

    // Someone took the picked name between choosing and moving.
    Touch(dir.file("picked.pdf"));
    Touch(dir.file("tmp2"), "new2");
    OutputTarget picked{dir.file("picked.pdf"), false, {}};
    ASSERT_TRUE(MoveIntoPlace(SystemFileOps(), dir.file("tmp2"), picked));
    // The move changes the target it is given, so callers must read the path after the move, not
    // before.
    EXPECT_EQ(picked.path, dir.file("picked (2).pdf"));
    EXPECT_EQ(ReadTextFile(dir.file("picked.pdf")), "old");
    EXPECT_EQ(ReadTextFile(dir.file("picked (2).pdf")), "new2");
}

// One proposed name and the file name expected when no dialog is shown to correct it.
struct UnattendedCase {
    const char* name;
    std::string proposed;
    std::string chosen;
};

TEST_F(OutputTargetTest, UnattendedNamesAreNeverHiddenNorEmpty) {
    const UnattendedCase cases[] = {
        {"plain", "Report.pdf", "Report.pdf"},
        {"leading dots", "..profile.pdf", "profile.pdf"},
        {"dots only", "...pdf", "Untitled.pdf"},
        {"no title", ".pdf", "Untitled.pdf"},
        {"blank title", "  .pdf", "Untitled.pdf"},
        {"dots inside stay", "v1.2 notes.PDF", "v1.2 notes.PDF"},
    };
    ConversionRequest request;
    request.outputPath = dir.path();
    // Three rows expect plain Untitled.pdf in the same folder. That works because choosing leaves
    // no file behind; if it did, the later ones would be numbered.
    for (const auto& c : cases) {
        const auto target = ChooseOutputTarget(c.proposed, settings, request, ui);
        ASSERT_TRUE(target) << c.name;
        EXPECT_EQ(target->path, dir.file(c.chosen)) << c.name;
    }
    // The same rule must hold on the other way without a dialog, the specific folder.
    settings.saveAs = 1;
    settings.specificFolder = dir.path();
    const auto target = ChooseOutputTarget("..profile.pdf", settings, {}, ui);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->path, dir.file("profile.pdf"));
}

TEST_F(OutputTargetTest, RunsAtOnceNumberFromTheBaseName) {
    Touch(dir.file("Report.pdf"));
    ConversionRequest request;
    request.outputPath = dir.path();
    // Eight runs choose before any of them has finished, so all see the same free name.
    std::vector<OutputTarget> targets;
    // Report.pdf exists, so all eight targets start out as Report (2).pdf.
    for (int run = 0; run < 8; ++run)
        targets.push_back(*ChooseOutputTarget("Report.pdf", settings, request, ui));
    for (int run = 0; run < 8; ++run) {
        const std::string partial = dir.file("partial" + std::to_string(run));
        Touch(partial, "run " + std::to_string(run));
        ASSERT_TRUE(MoveIntoPlace(SystemFileOps(), partial, targets[run])) << run;
        // Run 0 gets (2), run 1 finds that taken and gets (3), and run 7 ends at (9). Numbering
        // from the chosen path instead of the base name would give Report (2) (2).pdf.
        const std::string expected = dir.file("Report (" + std::to_string(run + 2) + ").pdf");
        EXPECT_EQ(targets[run].path, expected);
        EXPECT_EQ(ReadTextFile(expected), "run " + std::to_string(run));
    }
    EXPECT_EQ(ReadTextFile(dir.file("Report.pdf")), "old");
}

TEST_F(OutputTargetTest, ALongNameIsNumberedWithinTheNameLimit) {
    ConversionRequest request;
    request.outputPath = dir.path();
    const std::string proposed = std::string(400, 'x') + ".pdf";
    const auto first = ChooseOutputTarget(proposed, settings, request, ui);
    ASSERT_TRUE(first);
    // The first name has to exist on disk before the second choice, or both choices would return
    // the same path.
    Touch(first->path);
    auto second = ChooseOutputTarget(proposed, settings, request, ui);
    ASSERT_TRUE(second);
    EXPECT_NE(second->path, first->path);
    EXPECT_TRUE(second->path.ends_with("x (2).pdf")) << second->path;
    Touch(dir.file("partial"), "new");
    ASSERT_TRUE(MoveIntoPlace(SystemFileOps(), dir.file("partial"), *second));
    EXPECT_EQ(ReadTextFile(second->path), "new");
    // The suffix " (2)" needs 4 bytes, which come off the x's: the numbered name fills the limit
    // exactly and does not exceed it.
    EXPECT_EQ(std::filesystem::path(second->path).filename().string().size(), kMaxFileNameBytes);
}

// What the save dialog answers can be longer than the system allows; the
// user hears of it instead of the job ending as if cancelled.
TEST_F(OutputTargetTest, AChosenPathOverTheLimitIsCutToFitOrRefused) {
    // With the added separators this folder leaves 78 bytes for a name, less the length of
    // dir.path(); the next one leaves 18 less that length. The long name has 222 bytes and must be
    // cut, while the full folder has no room even for a short name.
    const std::string deepFolder = dir.path() + "/" + std::string(kMaxPathBytes - 80, 'd') + "/";
    const std::string fullFolder = dir.path() + "/" + std::string(kMaxPathBytes - 20, 'f') + "/";
    const std::string longName = "Отчёты 2026 " + std::string(200, 'x') + ".pdf";
    // The first answer is used up by the first question and ui.answer serves the second, hence two
    // questions and one error.
    ui.firstAnswers = {fullFolder + "José.pdf"};
    ui.answer = deepFolder + longName;
    const auto target = ChooseOutputTarget("Report.pdf", settings, {}, ui);
    EXPECT_EQ(ui.asked, 2);
    ASSERT_EQ(ui.errors.size(), 1u);
    EXPECT_NE(ui.errors[0].find(fullFolder + "José.pdf"), std::string::npos) << ui.errors[0];
    EXPECT_NE(ui.errors[0].find("at most " + std::to_string(kMaxPathBytes) + " characters"),
              std::string::npos)
        << ui.errors[0];
    ASSERT_TRUE(target);
    // The cut falls among the x's, which take one byte each, so the path can end exactly at the
    // limit with its extension intact.
    EXPECT_EQ(target->path.size(), kMaxPathBytes);
    EXPECT_TRUE(target->path.starts_with(deepFolder + "Отчёты 2026 xxx")) << target->path;
    EXPECT_TRUE(target->path.ends_with("xxx.pdf")) << target->path;
    // The user never saw the shortened name, so a file that already has it must not be
    // overwritten.
    EXPECT_FALSE(target->replaceExisting);
    // baseName is the cut name with its extension but without the folder, ready to be numbered by
    // the move.
    EXPECT_EQ(deepFolder + target->baseName, target->path);
}

// An existing folder under `base` whose path, separator included, is
// `length` bytes long: nested names, as no single name may be that long.
std::string DeepFolder(const std::string& base, std::size_t length) {
    // The base may itself be new, as in the call with a subfolder, so missing parents are made
    // too.
    std::filesystem::create_directories(base);
    std::string folder = base + "/";
    while (folder.size() < length) {
        // With 250 bytes left, one name of 249 and its separator finish the path. With 251 that
        // would leave a single byte, so a name of 200 goes first and one of 49 follows.
        const std::size_t left = length - folder.size();
        // Never leave a last name shorter than one letter and its separator.
        const std::size_t name = left > 250 ? (left - 250 < 2 ? 200 : 249) : left - 1;
        folder += std::string(name, 'd') + "/";
        // Each level is created before the next is added, since create_directory does not make
        // missing parents.
        std::filesystem::create_directory(folder);
    }
    return folder;
}

// The caller's path is refused before anything is converted, with the reason,
// rather than the run failing late with the system's "File not found" or
// writing a path longer than the limit.
TEST_F(OutputTargetTest, CallersPathThatCannotTakeThePdfIsRefusedWithTheReason) {
    // Ten bytes remain under the limit, which already counts as no room for a name.
    const std::string roomless = DeepFolder(dir.path(), kMaxPathBytes - 10);
    // At 300 bytes the whole path is longer than a single name may be, which must not be mistaken
    // for a name that is too long.
    const std::string roomy = DeepFolder(dir.path() + "/Отчёты 2026", 300);
    const std::string limit = std::to_string(kMaxPathBytes);
    const std::string nameLimit = std::to_string(kMaxFileNameBytes);
    struct Case {
        const char* name;
        std::string path;
        std::string problem;  // what the message holds after the path; empty: none
    };
    // The extension takes 4 bytes, so kMaxFileNameBytes - 4 letters reach the limit exactly and
    // one letter more is refused. The limit applies to each part of the path: the folder of 300
    // letters is refused although the file name after it is short.
    const Case cases[] = {
        {"a file in an existing folder", dir.file("José.pdf"), ""},
        {"an existing folder", dir.path(), ""},
        {"an existing folder ending in the separator", dir.path() + "/", ""},
        {"a deep folder that leaves room", roomy, ""},
        {"a missing folder", dir.file("gone/"), "The PDF cannot be saved in the folder\n"},
        {"a folder that leaves no room for a name", roomless,
         "at most " + limit + " characters, and this folder leaves no room for a name"},
        {"the same without its separator", roomless.substr(0, roomless.size() - 1),
         "at most " + limit + " characters, and this folder leaves no room for a name"},
        {"a name as long as names may be",
         dir.file(std::string(kMaxFileNameBytes - 4, 'x') + ".pdf"), ""},
        {"a file name one too long", dir.file(std::string(kMaxFileNameBytes - 3, 'x') + ".pdf"),
         "A name in a path may have at most " + nameLimit + " characters; one here has " +
             std::to_string(kMaxFileNameBytes + 1)},
        {"a folder name too long", dir.file(std::string(300, 'f') + "/José.pdf"),
         "A name in a path may have at most " + nameLimit + " characters; one here has 300"},
    };
    for (const Case& c : cases) {
        const std::string problem = OutputPathProblem(c.path);
        if (c.problem.empty()) {
            EXPECT_EQ(problem, "") << c.name;
        } else {
            // A part of the message is compared, as the full text also holds the path, which
            // differs from run to run.
            EXPECT_NE(problem.find(c.problem), std::string::npos) << c.name << ": " << problem;
        }
    }
}

// A specific folder too deep for any name is told, then the dialog asks.
TEST_F(OutputTargetTest, SpecificFolderWithoutRoomIsToldThenTheDialogDecides) {
    settings.saveAs = 1;
    // The folder exists, unlike in the test with the missing one, so the error must come from its
    // length.
    settings.specificFolder = DeepFolder(dir.path(), kMaxPathBytes - 10);
    ui.answer = dir.file("José.pdf");
    const auto target = ChooseOutputTarget("Report.pdf", settings, {}, ui);
    ASSERT_EQ(ui.errors.size(), 1u);
    EXPECT_NE(ui.errors[0].find("leaves no room for a name"), std::string::npos) << ui.errors[0];
    EXPECT_EQ(ui.asked, 1);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->path, dir.file("José.pdf"));
}

TEST_F(OutputTargetTest, AChosenPathWithinTheLimitIsKeptAsNamed) {
    // The room left is 118 bytes less the length of dir.path(). The longer name below takes 84, so
    // it fits as long as dir.path() has at most 34 bytes.
    const std::string folder = dir.path() + "/" + std::string(kMaxPathBytes - 120, 'd') + "/";
    for (const std::string& name : {std::string("José.pdf"), std::string(80, 'x') + ".pdf"}) {
        ui.answer = folder + name;
        const auto target = ChooseOutputTarget("Report.pdf", settings, {}, ui);
        ASSERT_TRUE(target) << name;
        EXPECT_EQ(target->path, folder + name);
        // Nothing was cut, so this is the very name the user picked and replacing is allowed,
        // unlike after shortening.
        EXPECT_TRUE(target->replaceExisting);
    }
    EXPECT_TRUE(ui.errors.empty());
}

TEST_F(OutputTargetTest, ReplacingKeepsTheFilesPermissionsAndItsLink) {
    std::filesystem::create_directory(dir.file("elsewhere"));
    const std::string real = dir.file("elsewhere/real.pdf");
    Touch(real);
    std::filesystem::permissions(real, std::filesystem::perms(0640));
    std::filesystem::create_symlink(real, dir.file("link.pdf"));

    ConversionRequest request;
    request.outputPath = dir.file("link.pdf");
    auto target = ChooseOutputTarget("Report.pdf", settings, request, ui);
    ASSERT_TRUE(target);
    // The target is the file behind the link. A rename onto link.pdf would replace the link itself
    // and leave real.pdf with its old text.
    EXPECT_EQ(target->path, real);
    // The partial file is made beside the real file, not beside the link, so the move stays within
    // one folder.
    const auto partial = CreateUniqueFile(FolderOfPath(target->path), ".part-", "");
    ASSERT_TRUE(partial);
    WriteTextFile(*partial, "new");
    ASSERT_TRUE(MoveIntoPlace(SystemFileOps(), *partial, *target));

    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.pdf")));
    EXPECT_EQ(ReadTextFile(dir.file("link.pdf")), "new");
    // A file from CreateUniqueFile starts as 0600, so 0640 here shows that the mode was carried
    // over from the replaced file.
    EXPECT_EQ(FileMode(real), 0640u);
}

TEST_F(OutputTargetTest, NewFilesGetTheModeTheUmaskGives) {
    // New files normally get 0666 less the umask: 0666 without the bits of 027 is 0640.
    const ScopedUmask umask(027);
    // Both kinds of move must adjust the mode, the one that may replace and the one that numbers.
    for (const bool replaceExisting : {true, false}) {
        const auto partial = CreateUniqueFile(dir.path() + "/", ".part-", "");
        ASSERT_TRUE(partial);
        // While it is being written the file is private to its owner; the wider mode comes with
        // the move.
        EXPECT_EQ(FileMode(*partial), 0600u);
        const std::string name = replaceExisting ? "named.pdf" : "picked.pdf";
        OutputTarget target{dir.file(name), replaceExisting, {}};
        ASSERT_TRUE(MoveIntoPlace(SystemFileOps(), *partial, target));
        EXPECT_EQ(FileMode(target.path), 0640u) << name;
    }
}

TEST_F(OutputTargetTest, ReplaceProblemsAreNamedToTheUser) {
    const std::string writable = dir.file("writable.pdf");
    Touch(writable);
    const std::string readOnly = dir.file("read-only.pdf");
    Touch(readOnly);
    std::filesystem::permissions(readOnly, std::filesystem::perms(0444));
    const std::string dangling = dir.file("dangling.pdf");
    // The link's destination is never created, so the link exists while the file it names does
    // not.
    std::filesystem::create_symlink(dir.file("gone.pdf"), dangling);
    const std::string locked = dir.file("locked.pdf");
    Touch(locked);
    // A flock belongs to the open file, so a second open of the same path meets the lock even
    // within this process. The descriptor must stay open until the loop is done, as closing it
    // releases the lock.
    const UniqueFd holder(::open(locked.c_str(), O_RDONLY));
    ASSERT_EQ(::flock(holder.Get(), LOCK_EX), 0);

    struct ProblemCase {
        std::string path;
        ReplaceProblem problem;
        std::string messageAfterPath;
    };
    // A missing file is no problem, since there is nothing to replace. The device row uses
    // /dev/null, which exists but is not a regular file.
    const ProblemCase cases[] = {
        {dir.file("missing.pdf"), ReplaceProblem::None, ""},
        {writable, ReplaceProblem::None, ""},
        {readOnly, ReplaceProblem::ReadOnly,
         "\nis read-only. Please choose another name or make the file writable."},
        {dangling, ReplaceProblem::DanglingLink,
         "\nis a link to a file that does not exist. Please choose another name or repair the "
         "link."},
        {locked, ReplaceProblem::InUse, "\nhas been opened, please close it and create again."},
        {"/dev/null", ReplaceProblem::Device,
         "\nis a device, not a file: Windows keeps names such as CON, PRN, AUX, NUL, COM1 and "
         "LPT1 for its devices in every folder. Please choose another name."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CheckReplaceTarget(c.path), c.problem) << c.path;
        // No problem means an empty message, without even the path; otherwise the message is the
        // path followed directly by the text, which starts on a new line.
        EXPECT_EQ(ReplaceProblemMessage(c.problem, c.path),
                  c.messageAfterPath.empty() ? "" : c.path + c.messageAfterPath);
    }
}

}  // namespace
