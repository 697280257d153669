// SPDX-License-Identifier: AGPL-3.0-or-later
// Encrypted PDFs of both methods at every level, checked with qpdf and
// poppler on the file that comes out, and the post-pass's faults.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "convert/ghostscript/post_pass_plan.h"
#include "convert/pdf/pdf_post_pass.h"
#include "convert/pdf/written_pdf.h"
#include "tests/convert/conversion_fixture.h"
#include "tests/support/level_settings.h"
#include "tests/support/pdf_inspect.h"

namespace {

// Tries security settings at two depths. The planning test asks PlanPostPass alone whether a
// rewrite is due and what it must carry. The conversion tests adjust settings(), run Convert on a
// small PostScript job and read out.pdf back with and without its passwords. Those tests share the
// fixture's settings and output folder, so every loop round must set what it depends on. The last
// tests break the run instead, by a full disk, a cancel or a damaged input to RewritePdf.
constexpr int kAes = 0;
// Both values double as array indexes, into kPasswords and into the pair of rights compared below,
// so they must stay 0 and 1.
constexpr int kRc4 = 1;

// Passwords every reader opens the file with: RC4 readers agree on ASCII
// alone (see password_readers_test).
struct Passwords {
    const char* open;
    const char* owner;
};
// Ordered by method number: the AES pair carries Cyrillic and an accent, the RC4 pair is its plain
// ASCII counterpart.
constexpr Passwords kPasswords[] = {{"Пароль-José", "Владелец"}, {"Parol-Jose", "Vladelec"}};

// Whatever is not kRc4 gets the AES pair, so the stored method 7 tested below yields index 0
// instead of reading past the two entries.
const Passwords& PasswordsFor(int method) {
    return kPasswords[method == kRc4 ? kRc4 : kAes];
}

// Eight bytes cover "%PDF-" and a three-character version such as "1.7"; a shorter file yields
// just what it has.
std::string HeaderOf(const std::string& path) {
    return ReadTextFile(path).substr(0, 8);
}

// The rights `qpdf --show-encryption` reports, one "right: allowed" a line.
std::string RightsOf(const std::string& report) {
    std::istringstream lines(report);
    std::string rights;
    // Both endings are needed, because "print: not allowed" does not end with ": allowed". Lines
    // keep the report's order, which lets two results be compared as plain strings.
    for (std::string line; std::getline(lines, line);)
        if (line.ends_with(": allowed") || line.ends_with(": not allowed")) rights += line + "\n";
    return rights;
}

// The post-pass runs only where Ghostscript cannot write the file itself.
TEST(PlanPostPass, OnlyWhereGhostscriptCannotWriteTheFile) {
    // The last three fields count only in rows with planned set; the loop moves on before reading
    // them in the others.
    struct Case {
        const char* name;
        int level;
        int openBox;
        int method;
        bool planned;
        const char* version;
        bool aes;
        std::size_t texts;
    } cases[] = {
        {"plain 1.4", 1, 0, kAes, false, "", false, 0},
        {"plain 1.7", 4, 0, kAes, false, "", false, 0},
        {"plain 2.0", 5, 0, kAes, true, "2.0", false, 0},
        {"AES at 1.4", 1, 1, kAes, true, "1.7", true, 0},
        {"AES at 2.0", 5, 1, kAes, true, "2.0", true, 0},
        {"RC4 at 1.4", 1, 1, kRc4, false, "", false, 0},
        {"RC4 at 2.0 stays 1.7", 5, 1, kRc4, false, "", false, 0},
        {"PDF/A", 6, 0, kAes, true, "1.7", false, 2},
    };
    for (const Case& c : cases) {
        ConversionSettings s = LevelSettings(c.level, c.openBox, c.method);
        s.author = "José";
        const auto plan = PlanPostPass(ChooseSecurityVariant(s), s, "Отчёты 2026");
        ASSERT_EQ(plan.has_value(), c.planned) << c.name;
        if (!plan) continue;
        EXPECT_EQ(plan->version, c.version) << c.name;
        EXPECT_EQ(plan->aes256.has_value(), c.aes) << c.name;
        EXPECT_EQ(plan->archiveTexts.size(), c.texts) << c.name;
    }
}

class EncryptionTest : public ConversionRunTest {
protected:
    // Also called by hand in the rights test, after settings() is replaced, to bring the title and
    // author back.
    void SetUp() override {
        ConversionRunTest::SetUp();
        settings().title = "Отчёты 2026";
        settings().author = "José";
    }
    void OpenPassword(const std::string& password) {
        settings().useOpenPassword = 1;
        settings().openPassword = password;
    }
};

TEST_F(EncryptionTest, EachMethodAtEachLevelWritesItsEncryptionAndATruthfulVersion) {
    // Revision and cipher are looked up as substrings of the report. "P = -4" is 0xFFFFFFFC as a
    // 32-bit number: every bit set but the lowest two, which grant nothing.
    struct Case {
        int method;
        int level;
        const char* version;  // header and pdfinfo
        const char* revision;
        const char* cipher;  // or for RC4, which qpdf does not name: every right granted
    } cases[] = {
        {kAes, 0, "1.7", "R = 6", "stream encryption method: AESv3"},
        {kAes, 2, "1.7", "R = 6", "stream encryption method: AESv3"},
        {kAes, 4, "1.7", "R = 6", "stream encryption method: AESv3"},
        {kAes, 5, "2.0", "R = 6", "stream encryption method: AESv3"},
        {kAes, 9, "1.7", "R = 6", "stream encryption method: AESv3"},
        {kRc4, 0, "1.4", "R = 3", "P = -4"},
        {kRc4, 2, "1.5", "R = 3", "P = -4"},
        {kRc4, 4, "1.7", "R = 3", "P = -4"},
        // RC4 does not exist in PDF 2.0.
        {kRc4, 5, "1.7", "R = 3", "P = -4"},
        // A stored method outside the list is AES-256.
        {7, 3, "1.7", "R = 6", "stream encryption method: AESv3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.method) + " at level " + std::to_string(c.level));
        const std::string password = PasswordsFor(c.method).open;
        OpenPassword(password);
        settings().encryptionMethod = c.method;
        settings().compatibility = c.level;
        ASSERT_EQ(Convert(Job("Secret")), ConversionOutcome::Written);
        const std::string pdf = out.file("out.pdf");
        const std::string report = ShowEncryption(pdf, password);
        EXPECT_NE(report.find(c.revision), std::string::npos) << report;
        EXPECT_NE(report.find(c.cipher), std::string::npos) << report;
        // The raw header and the version pdfinfo reports are checked apart, so a file whose two
        // versions disagree fails.
        EXPECT_EQ(HeaderOf(pdf), std::string("%PDF-") + c.version);
        const std::string info = PdfInfo(pdf, password);
        EXPECT_EQ(PdfInfoField(info, "PDF version"), c.version);
        EXPECT_EQ(PdfInfoField(info, "Title"), "Отчёты 2026");
        EXPECT_EQ(PdfInfoField(info, "Author"), "José");
        // No password and a wrong one must both give no text. The read with the right password
        // then proves there was text to hide.
        EXPECT_EQ(PdfText(pdf), "");
        EXPECT_EQ(PdfText(pdf, "-upw", "wrong"), "");
        EXPECT_NE(PdfText(pdf, "-upw", password).find("Hello"), std::string::npos);
        // Every round writes the same name, so a temporary file left beside the target, or a
        // second copy, would show up as an extra entry.
        EXPECT_TRUE(Leftovers(out.path()) == std::vector<std::string>{"out.pdf"});
    }
}

// Ghostscript's RC4 form is the measure: AES-256 grants exactly its rights.
TEST_F(EncryptionTest, AesGrantsExactlyTheRightsOfTheRc4Form) {
    using S = ConversionSettings;
    struct Case {
        const char* name;
        void (*set)(S&);
        const char* expected;  // one line the rights must hold
    } cases[] = {
        {"defaults", [](S&) {}, "extract for any purpose: not allowed"},
        {"print forbidden, assembly allowed", [](S& s) { s.disallowPrint = s.allowAssembly = 1; },
         "print low resolution: not allowed"},
        {"low resolution only, with open password",
         [](S& s) {
             s.allowLowResolutionPrint = 1;
             s.useOpenPassword = 1;
         },
         "print high resolution: not allowed"},
        {"everything allowed",
         [](S& s) {
             // Copying is refused by default, as the first row shows, so this flag has to be
             // cleared while the others are set.
             s.disallowCopy = 0;
             s.allowFormFilling = s.allowScreenReaders = s.allowAssembly = 1;
         },
         "modify anything: allowed"},
        {"everything forbidden",
         [](S& s) { s.disallowPrint = s.disallowModify = s.disallowComments = 1; },
         "modify annotations: not allowed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string rights[2];
        for (const int method : {kRc4, kAes}) {
            // Starts from fresh settings, or the flags of the previous row would carry over into
            // this one.
            settings() = S{};
            SetUp();
            const Passwords& passwords = PasswordsFor(method);
            settings().useOwnerPassword = 1;
            settings().ownerPassword = passwords.owner;
            // Filled in even where useOpenPassword stays off: a password that is merely stored
            // must not lock the file, which the check for readable text below confirms.
            settings().openPassword = passwords.open;
            settings().encryptionMethod = method;
            // Runs after the common settings so that a row can override them.
            c.set(settings());
            ASSERT_EQ(Convert(Job("Locked")), ConversionOutcome::Written);
            const std::string pdf = out.file("out.pdf");
            EXPECT_EQ(PdfText(pdf).empty(), settings().useOpenPassword == 1);
            EXPECT_NE(PdfText(pdf, "-opw", passwords.owner).find("Hello"), std::string::npos);
            const bool opensWithPassword = settings().useOpenPassword == 1;
            rights[method] = RightsOf(ShowEncryption(pdf, opensWithPassword ? passwords.open : ""));
        }
        // Guards the comparison below: with no lines, find gives npos, npos + 1 wraps to 0, and an
        // empty string would be compared.
        EXPECT_FALSE(rights[kRc4].empty());
        // Revision 6 always grants accessibility: PDF 2.0 tells readers to
        // ignore that bit, and qpdf never clears it.
        const std::string accessible = "extract for accessibility: allowed\n";
        EXPECT_EQ(rights[kAes].find(accessible), 0u) << rights[kAes];
        // Leaves out the accessibility line on both sides and compares the rest exactly. The AES
        // line has a known length once the check above holds; the RC4 one may say "allowed" or
        // "not allowed", so it is cut at its newline.
        EXPECT_EQ(rights[kAes].substr(accessible.size()),
                  rights[kRc4].substr(rights[kRc4].find('\n') + 1));
        // Equal rights alone would also pass if both methods ignored the settings; this line ties
        // them to the row.
        EXPECT_NE(rights[kAes].find(c.expected), std::string::npos) << rights[kAes];
    }
}

// The encrypted file is written beside the target; a disk that fills on
// the way keeps the old file and leaves nothing else.
TEST_F(EncryptionTest, FullDiskDuringTheRewriteKeepsTheExistingFile) {
    OpenPassword("pw");
    ExpectFullDiskKeepsTheEarlierFile(2048);
}

// True once `folder` (searched through) holds a finished unencrypted PDF of
// Ghostscript's: from then on only the rewrite is left.
bool HoldsFinishedPlainPdf(const std::string& folder) {
    // The name alone would match while Ghostscript is still writing; the trailer comes last in a
    // PDF and so marks it as finished.
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().filename().string().starts_with("plain-") &&
            EndsWithPdfTrailer(ReadTextFile(entry.path().string())))
            return true;
    return false;
}

// Cancels from inside the progress callback. Once the plain PDF has been seen, stopped stays true,
// so every later Continue refuses too, even if that file is gone by then.
struct StopDuringRewrite : ConversionProgress {
    explicit StopDuringRewrite(std::string folder) : temporary(std::move(folder)) {}
    void Begin(const std::string&, int) override {}
    bool Continue(int) override {
        stopped = stopped || HoldsFinishedPlainPdf(temporary);
        return !stopped;
    }
    // Counted rather than flagged, so that a second End would be noticed.
    void End() override { ++ended; }

    std::string temporary;
    bool stopped = false;
    int ended = 0;
};

TEST_F(EncryptionTest, CancelDuringTheRewriteLeavesNothing) {
    TempFolder temporary;
    // Puts the run's temporary files where the progress object can watch them and the final loop
    // can search them.
    ScopedProcessVariable tmpdir("TMPDIR", temporary.path());
    std::ofstream(out.file("out.pdf")) << "an older file";
    OpenPassword("pw");
    std::string pages;
    for (int page = 0; page < 60; ++page) pages += "72 600 moveto (Page) show showpage\n";
    StopDuringRewrite progress(temporary.path());
    ConversionRequest request;
    request.progress = &progress;

    EXPECT_EQ(Convert(Job("Stopped", pages), request), ConversionOutcome::Cancelled);
    // Shows that the cancel came after the plain PDF was complete and not at some earlier stage.
    EXPECT_TRUE(progress.stopped);
    EXPECT_EQ(progress.ended, 1);
    EXPECT_TRUE(ui.errors.empty());
    EXPECT_EQ(ReadTextFile(out.file("out.pdf")), "an older file");
    EXPECT_EQ(Leftovers(out.path()), std::vector<std::string>{"out.pdf"});
    // Empty folders may remain but no file, since the plain PDF holds the pages unencrypted.
    for (const auto& entry : fs::recursive_directory_iterator(temporary.path()))
        EXPECT_TRUE(entry.is_directory()) << entry.path();
}

// A damaged file from Ghostscript is refused, never repaired into a PDF.
TEST_F(EncryptionTest, PostPassRefusesADamagedPdf) {
    ASSERT_EQ(Convert(Job("Whole")), ConversionOutcome::Written);
    const std::string whole = ReadTextFile(out.file("out.pdf"));
    // Goes straight to RewritePdf, so the input can be damaged in ways a conversion would not
    // produce.
    const PostPassRequest request{PdfEncryption{"u", "o", std::nullopt}, "1.7", {}};
    // The half file still begins like a PDF but has lost its end, where the trailer stands.
    const std::pair<const char*, std::string> cases[] = {
        {"cut in half", whole.substr(0, whole.size() / 2)},
        {"not a PDF", "%!PS-Adobe-3.0\nshowpage\n"},
        {"empty", ""},
    };
    for (const auto& [name, content] : cases) {
        WriteTextFile(out.file("damaged.pdf"), content);
        const PostPassResult result =
            RewritePdf(out.file("damaged.pdf"), out.file("encrypted.pdf"), request, nullptr, 0);
        EXPECT_EQ(result.outcome, PostPassOutcome::Failed) << name;
        EXPECT_FALSE(result.reason.empty()) << name;
    }
}

}  // namespace
