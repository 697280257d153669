// SPDX-License-Identifier: AGPL-3.0-or-later
// Whole conversions through the real Ghostscript library, checked on the
// PDF that comes out.
#include "convert/conversion_run.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "convert/pdf/written_pdf.h"
#include "platform/file_system.h"
#include "tests/convert/conversion_fixture.h"
#include "tests/convert/faulty_file_ops.h"
#include "tests/support/pdf_inspect.h"
#include "tests/support/test_environment.h"

namespace {

TEST_F(ConversionRunTest, TitleFromTheJobNamesTheFileAndTheDocument) {
    ASSERT_EQ(Convert(Job("Quarterly Report")), ConversionOutcome::Written);
    EXPECT_EQ(ui.proposed, "Quarterly Report.pdf");
    const std::string info = PdfInfo(out.file("out.pdf"));
    EXPECT_EQ(PdfInfoField(info, "Title"), "Quarterly Report");
    EXPECT_EQ(PdfInfoField(info, "Creator"), "Scrivanto");
    EXPECT_EQ(last.outputPath, out.file("out.pdf"));
    EXPECT_TRUE(ui.errors.empty());
    // Neither the pdfmark program nor the partial output stays behind.
    EXPECT_TRUE(Leftovers(settingsDir.path()).empty());
    EXPECT_EQ(Leftovers(out.path()), std::vector<std::string>{"out.pdf"});
}

TEST_F(ConversionRunTest, DocumentInformationBeyondAsciiAndWithSpecialCharacters) {
    const std::string title = "Bericht über Größe – 日本";
    settings().author = "Jürgen Ærø";
    settings().subject = "Memo (final) \\ draft)";
    settings().keywords = "Größe, 日本, plain";
    ASSERT_EQ(Convert(Job(title)), ConversionOutcome::Written);
    EXPECT_EQ(ui.proposed, title + ".pdf");
    const std::string info = PdfInfo(out.file("out.pdf"));
    EXPECT_EQ(PdfInfoField(info, "Title"), title);
    EXPECT_EQ(PdfInfoField(info, "Author"), "Jürgen Ærø");
    EXPECT_EQ(PdfInfoField(info, "Subject"), "Memo (final) \\ draft)");
    EXPECT_EQ(PdfInfoField(info, "Keywords"), "Größe, 日本, plain");
}

TEST_F(ConversionRunTest, SettingsTitleWithParenthesesAndBackslashReachesThePdfIntact) {
    settings().title = "Memo (final) C:\\temp )";
    ASSERT_EQ(Convert(Job("Ignored")), ConversionOutcome::Written);
    EXPECT_EQ(PdfInfoField(PdfInfo(out.file("out.pdf")), "Title"), "Memo (final) C:\\temp )");
}

// The header and the document information tell the truth at every level,
// 2.0 too (which Ghostscript 10.0 itself writes without the information).
TEST_F(ConversionRunTest, EachCompatibilityLevelGivesItsPdfVersion) {
    const std::pair<int, const char*> cases[] = {{0, "1.3"}, {1, "1.4"}, {2, "1.5"}, {3, "1.6"},
                                                 {4, "1.7"}, {5, "2.0"}, {7, "1.3"}};
    settings().author = "José";
    for (const auto& [level, version] : cases) {
        settings().compatibility = level;
        ASSERT_EQ(Convert(Job("Отчёты 2026")), ConversionOutcome::Written) << level;
        const std::string info = PdfInfo(out.file("out.pdf"));
        EXPECT_EQ(PdfInfoField(info, "PDF version"), version) << level;
        EXPECT_EQ(ReadTextFile(out.file("out.pdf")).substr(0, 8), std::string("%PDF-") + version);
        EXPECT_EQ(PdfInfoField(info, "Title"), "Отчёты 2026") << level;
        EXPECT_EQ(PdfInfoField(info, "Author"), "José") << level;
    }
}

TEST_F(ConversionRunTest, BinaryBytesReachGhostscriptUnchanged) {
    // The job reads its own raw bytes with readstring and records in the
    // document information whether they arrived as written: CR LF, Ctrl-Z
    // and 255 once inside the first block and once far beyond it.
    const std::string check =
        "currentfile 4 string readstring\n\r\n\x1a\xff"
        " pop <0D0A1AFF> eq ok and /ok exch def\n";
    const std::string body = "/ok true def\n" + check + "%" + std::string(2000, 'p') + "\n" +
                             check +
                             "[ /Keywords ok {(bytes intact)} {(bytes changed)} ifelse "
                             "/DOCINFO pdfmark\n";
    ASSERT_EQ(Convert(Job("Bytes", body)), ConversionOutcome::Written)
        << (ui.errors.empty() ? "" : ui.errors.front());
    EXPECT_EQ(PdfInfoField(PdfInfo(out.file("out.pdf")), "Keywords"), "bytes intact");
}

TEST_F(ConversionRunTest, EmptyJobEndsSilently) {
    EXPECT_EQ(Convert(""), ConversionOutcome::NoJob);
    EXPECT_EQ(ui.asked, 0);
    EXPECT_TRUE(ui.errors.empty());
    EXPECT_TRUE(Leftovers(out.path()).empty());
}

TEST_F(ConversionRunTest, BrokenJobsFailWithGhostscriptsReasonAndLeaveTheTargetAlone) {
    const std::pair<std::string, std::string> cases[] = {
        {"this is not PostScript at all\n", "Error: /undefined in this"},
        {"%!PS\n/Helvetica findfont 12 scalefont setfont 72 72 moveto (cut off", "/syntaxerror"},
    };
    for (const auto& [job, reason] : cases) {
        std::ofstream(out.file("out.pdf")) << "an older file";
        ui.errors.clear();
        EXPECT_EQ(Convert(job), ConversionOutcome::Failed);
        ASSERT_EQ(ui.errors.size(), 1u);
        EXPECT_NE(ui.errors[0].find("The PDF could not be created."), std::string::npos);
        EXPECT_NE(ui.errors[0].find(reason), std::string::npos) << ui.errors[0];
        EXPECT_EQ(ReadTextFile(out.file("out.pdf")), "an older file");
        EXPECT_EQ(Leftovers(out.path()), std::vector<std::string>{"out.pdf"});
        EXPECT_TRUE(Leftovers(settingsDir.path()).empty());
    }
}

// PostScript that writes `text` to Ghostscript's error output, as a job may.
std::string ToErrorOutput(const std::string& text) {
    return "(%stderr) (w) file dup (" + text + "\\n) writestring flushfile\n";
}

// An EndPage that says `text` as the device goes, after the job has ended.
std::string AtDeviceEnd(const std::string& text) {
    return "<< /EndPage { exch pop dup 2 eq { (" + text +
           ") = flush } if 2 ne } >> setpagedevice\n"
           "72 650 moveto (Hello) show\n";
}

// Whatever a job prints, in whatever words, is its own business: the run
// succeeds on Ghostscript's return codes.
TEST_F(ConversionRunTest, JobsThatPrintErrorsOfTheirOwnStillConvert) {
    const std::pair<const char*, std::string> cases[] = {
        {"error line", "(Error: /undefined in Отчёты 2026) = flush\n"},
        {"short error form", "(%%[ Error: undefined; OffendingCommand: José ]%%) = flush\n"},
        {"without a line end", "(Error: /ioerror in --showpage--) print flush\n"},
        {"Ghostscript's closing words", ToErrorOutput("GPL Ghostscript 10.00.0: Unrecoverable "
                                                      "error, exit code 1")},
        {"a device error", ToErrorOutput("GPL Ghostscript 10.00.0: ERROR: ioerror (-12) on "
                                         "closing pdfwrite device.")},
        {"in Russian", ToErrorOutput("Ошибка: /undefined в Отчёты 2026")},
        {"as the device closes", AtDeviceEnd("Error: /invalidaccess in --closefile--")},
    };
    for (const auto& [name, talk] : cases) {
        ui.errors.clear();
        EXPECT_EQ(Convert(Job("Talking", talk)), ConversionOutcome::Written) << name;
        EXPECT_TRUE(ui.errors.empty()) << name << ": " << ui.errors.front();
        EXPECT_EQ(PdfInfoField(PdfInfo(out.file("out.pdf")), "Pages"), "1") << name;
        EXPECT_NE(PdfText(out.file("out.pdf")).find("Hello"), std::string::npos) << name;
    }
}

// A job that really fails is explained by the report of the error that
// ended it, never by what the job printed before, beside or after it.
TEST_F(ConversionRunTest, ARealFailureIsExplainedByGhostscriptsReportNotTheJobs) {
    const std::string failure = "noSuchOperatorHere\n";
    const std::pair<const char*, std::string> cases[] = {
        {"an error line before", "(Error: /invalidfont in forged) = flush\n" + failure},
        {"on the same line", "(Error: /invalidfont in forged) print flush\n" + failure},
        {"in Russian before", ToErrorOutput("Error: /invalidfont in Отчёты forged") + failure},
        {"as the device closes", AtDeviceEnd("Error: /invalidfont in forged") + failure},
    };
    for (const auto& [name, job] : cases) {
        ui.errors.clear();
        EXPECT_EQ(Convert(Job("Failing", job)), ConversionOutcome::Failed) << name;
        ASSERT_EQ(ui.errors.size(), 1u) << name;
        EXPECT_EQ(ui.errors[0],
                  "The PDF could not be created.\nGhostscript reported: Error: /undefined in "
                  "noSuchOperatorHere")
            << name;
    }
}

TEST_F(ConversionRunTest, TargetHeldByAnotherProgramIsRefused) {
    const std::string target = out.file("out.pdf");
    std::ofstream(target) << "open elsewhere";
    const int holder = ::open(target.c_str(), O_RDWR);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    EXPECT_EQ(Convert(Job("Busy")), ConversionOutcome::TargetInUse);
    ::close(holder);
    ASSERT_EQ(ui.errors.size(), 1u);
    EXPECT_EQ(ui.errors[0], target + "\nhas been opened, please close it and create again.");
    EXPECT_EQ(ReadTextFile(target), "open elsewhere");
}

// Only the file name loses what a file name cannot hold; the document keeps
// its title exactly.
TEST_F(ConversionRunTest, TitleKeepsItsColonInsideThePdf) {
    ASSERT_EQ(Convert(Job("Time 10:30")), ConversionOutcome::Written);
    EXPECT_EQ(ui.proposed, "Time 1030.pdf");
    EXPECT_EQ(PdfInfoField(PdfInfo(out.file("out.pdf")), "Title"), "Time 10:30");
}

TEST_F(ConversionRunTest, ReadOnlyTargetAndDanglingLinkAreRefusedWithTheirReason) {
    const std::string target = out.file("out.pdf");
    std::ofstream(target) << "kept";
    fs::permissions(target, fs::perms::owner_read);
    EXPECT_EQ(Convert(Job("Locked")), ConversionOutcome::Failed);
    ASSERT_EQ(ui.errors.size(), 1u);
    EXPECT_NE(ui.errors[0].find("is read-only"), std::string::npos) << ui.errors[0];
    EXPECT_EQ(ReadTextFile(target), "kept");

    const std::string link = out.file("link.pdf");
    fs::create_symlink(out.file("missing.pdf"), link);
    ui.answer = link;
    ui.errors.clear();
    EXPECT_EQ(Convert(Job("Dangling")), ConversionOutcome::Failed);
    ASSERT_EQ(ui.errors.size(), 1u);
    EXPECT_NE(ui.errors[0].find("link to a file that does not exist"), std::string::npos);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_FALSE(fs::exists(out.file("missing.pdf")));
}

TEST_F(ConversionRunTest, CancelledSaveDialogWritesNothing) {
    ui.answer.reset();
    EXPECT_EQ(Convert(Job("Never")), ConversionOutcome::Cancelled);
    EXPECT_TRUE(Leftovers(out.path()).empty());
    EXPECT_TRUE(ui.errors.empty());
}

// The run's private folder lies in the shared temporary folder, where
// anybody may have made the name first.
// An area others may enter is not the user's private one: the run takes a
// folder of an unpredictable name instead and leaves that area alone.
TEST_F(ConversionRunTest, PrivateAreaOthersMayEnterIsNotUsed) {
    TempFolder temporary;
    ScopedProcessVariable tmpdir("TMPDIR", temporary.path());
    const std::string area = temporary.file("scrivanto-" + std::to_string(::geteuid()));
    fs::create_directory(area);
    fs::permissions(area, fs::perms::all);
    EXPECT_EQ(Convert(Job("Exposed")), ConversionOutcome::Written);
    EXPECT_TRUE(ui.errors.empty());
    EXPECT_TRUE(Leftovers(area).empty());
    EXPECT_EQ(Leftovers(temporary.path()), std::vector<std::string>{fs::path(area).filename()});
}

// -dSAFER lets a job use Ghostscript's temporary folder; that folder is
// the run's own, so files elsewhere in the temporary folder are out of reach.
TEST_F(ConversionRunTest, JobCannotTouchFilesOutsideItsOwnTemporaryFolder) {
    const std::string victim =
        (fs::temp_directory_path() / ("scrivanto-victim-" + std::to_string(::getpid()))).string();
    WriteTextFile(victim, "the user's file");
    std::string attacks;
    for (const std::string& attack :
         {"(" + victim + ") deletefile", "(" + victim + ") (" + victim + ".moved) renamefile",
          "(" + victim + ") (w) file dup (overwritten) writestring closefile"})
        attacks += "{ " + attack + " } stopped pop clear\n";

    EXPECT_EQ(Convert(Job("Hostile", attacks)), ConversionOutcome::Written);
    EXPECT_EQ(ReadTextFile(victim), "the user's file");
    EXPECT_FALSE(fs::exists(victim + ".moved"));
    fs::remove(victim);
}

// The user learns which file could not be written and what the system said.
TEST_F(ConversionRunTest, UnwritableTargetFolderIsReportedWithTheSystemsReason) {
    std::ofstream(out.file("plain-file")) << "x";
    const std::pair<std::string, const char*> cases[] = {
        {out.file("Отчёты 2026/José.pdf"), "No such file or directory"},
        {out.file("plain-file/out.pdf"), "Not a directory"},
    };
    for (const auto& [path, reason] : cases) {
        ui.answer = path;
        ui.errors.clear();
        EXPECT_EQ(Convert(Job("Nowhere")), ConversionOutcome::Failed) << path;
        ASSERT_EQ(ui.errors.size(), 1u) << path;
        EXPECT_EQ(ui.errors[0], "The PDF cannot be written to\n" + path + "\n" + reason);
    }
    EXPECT_EQ(Leftovers(out.path()), std::vector<std::string>{"plain-file"});
}

// Each way the file system can refuse late in the run: the user's earlier
// file stays as it was, nothing half-made is left, and the message names
// the problem first and then the system's reason.
TEST_F(ConversionRunTest, FileSystemRefusalsKeepTheEarlierFileAndCarryTheReason) {
    struct Case {
        const char* name;
        FileCall call;
        int error;
        const char* pathPart;
        bool programPicksTheName;
        std::string message;  // before the system's reason
    };
    const std::string named = out.file("José.pdf");
    const std::string picked = out.file("Отчёты 2026 (2).pdf");
    const Case cases[] = {
        {"folder vanished before the partial file", FileCall::CreateUnique, ENOENT, ".scrivanto-",
         false, "The PDF cannot be written to\n" + named},
        {"full disk for the document information", FileCall::WriteContents, ENOSPC, "pdfmarks-",
         false,
         "The document information cannot be prepared in the temporary folder\n" +
             TemporaryFolder()},
        {"full disk when the PDF is made safe", FileCall::FlushToDisk, ENOSPC, "", false,
         "The PDF could not be created.\nThe file system could not store the whole file."},
        {"written PDF unreadable", FileCall::ReadTail, EIO, "", false,
         "The PDF could not be created.\nThe written file cannot be read back."},
        {"refused rename over the chosen file", FileCall::Replace, EACCES, "", false,
         "The PDF could not be saved as\n" + named},
        {"refused move to a picked name", FileCall::MoveNoReplace, EACCES, "", true,
         "The PDF could not be saved as\n" + picked},
    };
    for (const Case& c : cases) {
        const std::string earlier = c.programPicksTheName ? out.file("Отчёты 2026.pdf") : named;
        WriteTextFile(earlier, "the user's earlier PDF");
        FaultyFileOps files;
        files.Refuse(c.call, c.error, c.pathPart);
        ConversionRequest request;
        request.files = &files;
        if (c.programPicksTheName) request.outputPath = out.path();
        ui.answer = named;
        ui.errors.clear();

        EXPECT_EQ(Convert(Job("Отчёты 2026"), request), ConversionOutcome::Failed) << c.name;
        ASSERT_EQ(ui.errors.size(), 1u) << c.name;
        EXPECT_EQ(ui.errors[0], c.message + "\n" + std::strerror(c.error)) << c.name;
        EXPECT_EQ(ReadTextFile(earlier), "the user's earlier PDF") << c.name;
        EXPECT_EQ(Leftovers(out.path()), std::vector<std::string>{fs::path(earlier).filename()})
            << c.name;
        EXPECT_TRUE(Leftovers(settingsDir.path()).empty()) << c.name;
        fs::remove(earlier);
    }
}

TEST_F(ConversionRunTest, SpecificFolderPlacesNumberedCopiesWithoutAsking) {
    settings().saveAs = 1;
    settings().specificFolder = out.path() + "/";
    ASSERT_EQ(Convert(Job("Weekly")), ConversionOutcome::Written);
    ASSERT_EQ(Convert(Job("Weekly")), ConversionOutcome::Written);
    EXPECT_EQ(ui.asked, 0);
    EXPECT_FALSE(PdfInfo(out.file("Weekly.pdf")).empty());
    EXPECT_FALSE(PdfInfo(out.file("Weekly (2).pdf")).empty());
    EXPECT_EQ(last.outputPath, out.file("Weekly (2).pdf"));
}

TEST_F(ConversionRunTest, TitleFromThePrintingSystemComesBeforeTheJobsOwn) {
    ConversionRequest request;
    request.jobTitle = "Bericht über Größe";
    ASSERT_EQ(Convert(Job("(x.txt)"), request), ConversionOutcome::Written);
    EXPECT_EQ(ui.proposed, "Bericht über Größe.pdf");
    EXPECT_EQ(PdfInfoField(PdfInfo(out.file("out.pdf")), "Title"), "Bericht über Größe");
}

// Ghostscript reports an I/O error on closing the PDF yet returns success:
// the cut-off file must neither count as written nor replace the old one.
TEST_F(ConversionRunTest, FullDiskAtTheEndKeepsTheExistingFile) {
    // Few enough pages that the disk fills only once Ghostscript writes the
    // rest of the PDF as it closes it; more fill it on a page, which
    // Ghostscript does report.
    ExpectFullDiskKeepsTheEarlierFile(4096);
}

// A job cut off on the way keeps the pages that arrived, and the user hears
// of it once the PDF is in place.
TEST_F(ConversionRunTest, JobWithoutItsEndMarkIsWrittenWithANote) {
    std::string cut = Job("Cut short", "showpage\n");
    cut.resize(cut.size() - std::string("showpage\n%%EOF\n").size());
    ASSERT_EQ(Convert(cut), ConversionOutcome::WrittenFromCutJob);
    EXPECT_EQ(PdfInfoField(PdfInfo(out.file("out.pdf")), "Pages"), "1");
    EXPECT_EQ(ui.notes,
              std::vector<std::string>{"The print job ended before its end mark, so the PDF may be "
                                       "incomplete."});
    EXPECT_TRUE(ui.errors.empty());

    ui.notes.clear();
    ASSERT_EQ(Convert(Job("Whole")), ConversionOutcome::Written);
    EXPECT_TRUE(ui.notes.empty());
}

TEST(WrittenPdf, TrailerEndMarkAtTheVeryEnd) {
    struct Case {
        const char* tail;
        bool complete;
    } cases[] = {
        {"trailer\n<< /Root 1 0 R >>\nstartxref\n2005\n%%EOF\n", true},
        {"startxref\n2005\n%%EOF", true},
        {"%%EOF \r\n\n", true},
        {"startxref\n2005\n%%EO", false},
        {"%%EOF\n% more after the mark\n", false},
        {"<< /Type /Page /Parent 3 0 R\n/R", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(EndsWithPdfTrailer(c.tail), c.complete) << c.tail;
}

TEST_F(ConversionRunTest, CallersFolderIsUsedWithoutAsking) {
    ConversionRequest request;
    request.outputPath = out.path();
    ASSERT_EQ(Convert(Job("Scripted"), request), ConversionOutcome::Written);
    EXPECT_EQ(ui.asked, 0);
    EXPECT_EQ(last.outputPath, out.file("Scripted.pdf"));
}

}  // namespace

namespace {

// A job of `pages` pages that says how many it has.
std::string PagedJob(const std::string& title, int pages) {
    std::string job = "%!PS-Adobe-3.0\n%%Title: " + title + "\n%%Pages: " + std::to_string(pages) +
                      "\n%%EndComments\n";
    for (int page = 1; page <= pages; ++page)
        job += "%%Page: " + std::to_string(page) + " " + std::to_string(page) +
               "\n/Helvetica findfont 20 scalefont setfont 72 700 moveto (Page) show showpage\n";
    return job + "%%EOF\n";
}

// Records what the run told it; stops the run once `stopAt` pages passed.
struct RecordingProgress : ConversionProgress {
    void Begin(const std::string& t, int total) override {
        title = t;
        totalPages = total;
        ++begun;
    }
    bool Continue(int pagesDone) override {
        EXPECT_GE(pagesDone, lastPages) << "pages never count backwards";
        lastPages = pagesDone;
        return stopAt == 0 || pagesDone < stopAt;
    }
    void End() override { ++ended; }

    std::string title;
    int totalPages = -1;
    int lastPages = 0;
    int stopAt = 0;
    int begun = 0;
    int ended = 0;
};

}  // namespace

TEST_F(ConversionRunTest, ProgressHearsTheTitleAndEveryPage) {
    RecordingProgress progress;
    ConversionRequest request;
    request.progress = &progress;
    ASSERT_EQ(Convert(PagedJob("Long Report", 40), request), ConversionOutcome::Written);
    EXPECT_EQ(progress.title, "Long Report");
    EXPECT_EQ(progress.totalPages, 40);
    EXPECT_EQ(progress.lastPages, 40);
    EXPECT_EQ(progress.begun, 1);
    EXPECT_EQ(progress.ended, 1);
    EXPECT_EQ(PdfInfoField(PdfInfo(out.file("out.pdf")), "Pages"), "40");
}

// One instance tells of every page as it comes, so the stop comes at the
// page asked for (a split run's instances tell of theirs in bursts).
TEST_F(ConversionRunTest, ProgressThatStopsCancelsAndLeavesNoFile) {
    settings().parallelConversion = 0;
    RecordingProgress progress;
    progress.stopAt = 5;
    ConversionRequest request;
    request.progress = &progress;
    EXPECT_EQ(Convert(PagedJob("Stopped", 60), request), ConversionOutcome::Cancelled);
    EXPECT_EQ(progress.lastPages, 5);
    EXPECT_EQ(progress.ended, 1);
    EXPECT_TRUE(Leftovers(out.path()).empty());
    EXPECT_TRUE(Leftovers(settingsDir.path()).empty());
    EXPECT_TRUE(ui.errors.empty());
}
