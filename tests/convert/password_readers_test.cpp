// SPDX-License-Identifier: AGPL-3.0-or-later
// Every password the product encrypts with opens the PDF, as typed, in
// poppler, MuPDF, Ghostscript, qpdf and pdf.js; every one it refuses is
// refused before anything is written, and would have failed a reader had
// the PDF been made.
#include <gtest/gtest.h>

#include "convert/ghostscript/ghostscript_arguments.h"
#include "convert/ghostscript/post_pass_plan.h"
#include "convert/pdf/pdf_post_pass.h"
#include "platform/posix/subprocess.h"
#include "settings/password_limits.h"
#include "tests/convert/conversion_fixture.h"
#include "tests/support/pdf_inspect.h"
#include "tests/support/pdf_readers.h"

namespace {

constexpr const char* kAllReaders = "poppler mupdf ghostscript qpdf pdf.js";

// The first `count` characters of `piece` written again and again.
std::string Characters(const std::string& piece, std::size_t count) {
    std::string text;
    for (std::size_t i = 0, begun = 0;; i = (i + 1) % piece.size()) {
        const bool begins = (static_cast<unsigned char>(piece[i]) & 0xC0) != 0x80;
        if (begins && begun++ == count) break;
        text += piece[i];
    }
    return text;
}

struct ReaderCase {
    const char* name;
    EncryptionMethod method;
    PasswordRole role;
    std::string password;
    bool accepted;
    // The readers that cannot open the PDF made anyway (empty for a refused
    // password: every reader opens it, yet it protects less than typed).
    const char* refusingReaders;
};

constexpr auto kAes = EncryptionMethod::Aes256;
constexpr auto kRc4 = EncryptionMethod::Rc4;
constexpr auto kOpen = PasswordRole::Open;
constexpr auto kOwner = PasswordRole::Owner;
const std::string kAscii = "Az0~!aZ9#b";

const ReaderCase kCases[] = {
    {"AES, 1 byte", kAes, kOpen, "a", true, ""},
    {"AES, 32 bytes", kAes, kOpen, Characters(kAscii, 32), true, ""},
    {"AES owner, 32 bytes", kAes, kOwner, Characters(kAscii, 32), true, ""},
    {"AES, 33 bytes", kAes, kOpen, Characters(kAscii, 33), false, "poppler"},
    {"AES owner, 33 bytes", kAes, kOwner, Characters(kAscii, 33), false, "poppler"},
    {"AES, 127 bytes", kAes, kOpen, Characters(kAscii, 127), false, "poppler"},
    {"AES, 128 bytes", kAes, kOpen, Characters(kAscii, 128), false, kAllReaders},
    {"AES, Pässwört", kAes, kOpen, "Pässwört", true, ""},
    {"AES owner, Pässwört", kAes, kOwner, "Pässwört", true, ""},
    {"AES, Cyrillic of 32 bytes", kAes, kOpen, Characters("Пароль", 16), true, ""},
    {"AES, Cyrillic of 34 bytes", kAes, kOpen, Characters("Пароль", 17), false, "poppler"},
    {"AES, CJK of 30 bytes", kAes, kOpen, Characters("密码", 10), true, ""},
    {"AES owner, CJK of 30 bytes", kAes, kOwner, Characters("密码", 10), true, ""},
    {"AES, CJK of 33 bytes", kAes, kOpen, Characters("密码", 11), false, "poppler"},
    {"RC4, 1 byte", kRc4, kOpen, "a", true, ""},
    {"RC4, 32 bytes", kRc4, kOpen, Characters(kAscii, 32), true, ""},
    {"RC4 owner, 32 bytes", kRc4, kOwner, Characters(kAscii, 32), true, ""},
    {"RC4, 33 bytes", kRc4, kOpen, Characters(kAscii, 33), false, ""},
    {"RC4 owner, 128 bytes", kRc4, kOwner, Characters(kAscii, 128), false, ""},
    {"RC4, Pässwört", kRc4, kOpen, "Pässwört", false, "mupdf pdf.js"},
    {"RC4 owner, Pässwört", kRc4, kOwner, "Pässwört", false, "mupdf pdf.js"},
    {"RC4, Cyrillic", kRc4, kOpen, "Пароль", false, "mupdf pdf.js"},
    {"RC4, CJK", kRc4, kOpen, "密码", false, "mupdf pdf.js"},
};

class PasswordReadersTest : public ConversionRunTest {
protected:
    // The password in its role; the other role, where there is one, gets a
    // password of its own, so the file never opens without one.
    void UsePassword(EncryptionMethod method, PasswordRole role, const std::string& password) {
        settings().encryptionMethod = static_cast<int32_t>(method);
        settings().useOpenPassword = 1;
        settings().openPassword = role == kOpen ? password : "Open-1";
        settings().useOwnerPassword = role == kOwner ? 1 : 0;
        settings().ownerPassword = role == kOwner ? password : "";
    }

    // The PDF the product would make without its check, by its own means:
    // Ghostscript's RC4 with the product's arguments, or the AES post-pass.
    void EncryptAnyway(const std::string& pdf) {
        const SecurityVariant variant = ChooseSecurityVariant(settings());
        const std::string job = out.file("job.ps");
        const std::string pdfmarks = out.file("pdfmarks.ps");
        WriteTextFile(job, Job("Отчёты 2026"));
        WriteTextFile(pdfmarks, "");
        const bool aes = EncryptsAfterGhostscript(variant, settings());
        const std::string ghostscriptOutput = aes ? out.file("plain.pdf") : pdf;
        std::vector<std::string> args =
            BuildGhostscriptArguments(variant, settings(), {}, ghostscriptOutput, pdfmarks);
        args.front() = "gs";
        args.back() = "-f";
        args.push_back(job);
        const auto run = RunProcess(args);
        ASSERT_TRUE(run && run->exitCode == 0);
        if (!aes) return;
        const auto plan = PlanPostPass(variant, settings(), "Отчёты 2026");
        ASSERT_TRUE(plan && plan->aes256);
        ASSERT_EQ(RewritePdf(ghostscriptOutput, pdf, *plan, nullptr, 0).outcome,
                  PostPassOutcome::Written);
    }
};

TEST_F(PasswordReadersTest, EveryReaderOpensWhatIsWrittenAndWhatIsRefusedWouldHaveFailed) {
    const std::string pdf = out.file("out.pdf");
    for (const ReaderCase& c : kCases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : fs::directory_iterator(out.path())) fs::remove(entry.path());
        UsePassword(c.method, c.role, c.password);
        ui.errors.clear();
        if (c.accepted) {
            ASSERT_EQ(Convert(Job("Отчёты 2026")), ConversionOutcome::Written);
            EXPECT_EQ(ReadersRefusing(pdf, c.role, c.password, "Hello"), "");
            EXPECT_EQ(PdfText(pdf), "") << "the PDF opens without a password";
            continue;
        }
        EXPECT_EQ(Convert(Job("Отчёты 2026")), ConversionOutcome::Failed);
        const auto refusal = PasswordRefusal(c.role, c.method, c.password);
        ASSERT_TRUE(refusal);
        EXPECT_EQ(ui.errors, std::vector<std::string>{*refusal});
        EXPECT_TRUE(Leftovers(out.path()).empty());
        EncryptAnyway(pdf);
        EXPECT_EQ(ReadersRefusing(pdf, c.role, c.password, "Hello"), c.refusingReaders);
    }
}

// Why an RC4 password longer than 32 bytes is refused although every
// reader opens the PDF with it: anything after the 32nd byte is ignored.
TEST_F(PasswordReadersTest, Rc4OpensWithTheFirst32BytesOfALongerPassword) {
    const std::string password = Characters(kAscii, 40);
    UsePassword(kRc4, kOpen, password);
    const std::string pdf = out.file("long.pdf");
    EncryptAnyway(pdf);
    EXPECT_EQ(ReadersRefusing(pdf, kOpen, password.substr(0, 32) + "anything else", "Hello"), "");
}

}  // namespace
