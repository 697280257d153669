// SPDX-License-Identifier: AGPL-3.0-or-later
// Which passwords are refused before a conversion, and which of a run's
// passwords the refusal speaks of; password_readers_test shows the readers
// behind each limit.
#include "settings/password_limits.h"

#include <gtest/gtest.h>

namespace {

// Table-driven checks of two functions: PasswordRefusal judges one password for a role and an
// encryption method, and PasswordsRefusal judges the passwords of a whole ConversionSettings. Both
// give an optional message, which Opening cuts down to its first line, so a row states the
// expected fault in one string and an empty string stands for acceptance. The test between the two
// tables searches the full message for the reason behind the refusal.
constexpr auto kAes = EncryptionMethod::Aes256;
constexpr auto kRc4 = EncryptionMethod::Rc4;
// One byte over the limit and pure ASCII, so length is the one fault it can be refused for under
// either method.
const std::string kTooLong(kLongestPassword + 1, 'a');

// The start of the message, which names the password and the fault.
std::string Opening(const std::optional<std::string>& refusal) {
    // A message without a line break is kept whole, since find then gives npos and substr takes
    // everything.
    return refusal ? refusal->substr(0, refusal->find('\n')) : "";
}

TEST(PasswordRefusal, NamesThePasswordAndItsFault) {
    struct Case {
        const char* name;
        PasswordRole role;
        EncryptionMethod method;
        std::string password;
        const char* opening;  // empty: accepted
    } cases[] = {
        {"AES, 32 bytes", PasswordRole::Open, kAes, std::string(32, '~'), ""},
        {"AES, 33 bytes", PasswordRole::Open, kAes, kTooLong,
         "Your Open Document Password is too long."},
        {"AES owner, 33 bytes", PasswordRole::Owner, kAes, kTooLong,
         "Your Owner Password is too long."},
        {"AES, 11 CJK characters are 33 bytes", PasswordRole::Open, kAes, "密码密码密码密码密码密",
         "Your Open Document Password is too long."},
        {"AES, Cyrillic", PasswordRole::Owner, kAes, "Отчёты 2026", ""},
        {"AES, Latin-1 bytes from a hand-written settings file", PasswordRole::Open, kAes,
         "P\xE4ssw\xF6rt", "Your Open Document Password is not UTF-8 text."},
        {"RC4, 32 bytes", PasswordRole::Owner, kRc4, std::string(32, '!'), ""},
        {"RC4, 33 bytes", PasswordRole::Owner, kRc4, kTooLong, "Your Owner Password is too long."},
        {"RC4, Pässwört", PasswordRole::Open, kRc4, "Pässwört",
         "Your Open Document Password contains a character outside ASCII."},
        {"RC4, Latin-1 bytes", PasswordRole::Open, kRc4, "P\xE4ssw\xF6rt",
         "Your Open Document Password contains a character outside ASCII."},
    };
    // Limits count bytes, not characters: the eleven CJK characters take 3 bytes each, 33 in all,
    // and are refused like 33 letters.
    for (const Case& c : cases)
        EXPECT_EQ(Opening(PasswordRefusal(c.role, c.method, c.password)), c.opening) << c.name;
}

TEST(PasswordRefusal, SaysWhyForEachMethod) {
    EXPECT_NE(PasswordRefusal(PasswordRole::Open, kAes, kTooLong)->find("poppler"),
              std::string::npos);
    EXPECT_NE(PasswordRefusal(PasswordRole::Open, kRc4, kTooLong)->find("only the first 32"),
              std::string::npos);
    // Six Cyrillic letters are 12 bytes, well within the length limit, so this message comes from
    // the ASCII rule.
    EXPECT_NE(PasswordRefusal(PasswordRole::Open, kRc4, "Пароль")->find("MuPDF and pdf.js"),
              std::string::npos);
}

// Only the passwords the run encrypts with are checked: a stored open
// password whose box is cleared plays no part.
TEST(PasswordsRefusal, SpeaksOfThePasswordsTheRunUses) {
    // Box and password vary separately, so a row can hold a stale password: box 0 beside kTooLong
    // must be accepted.
    struct Case {
        const char* name;
        int32_t openBox;
        std::string open;
        int32_t ownerBox;
        std::string owner;
        const char* opening;
    } cases[] = {
        {"no password", 0, kTooLong, 0, kTooLong, ""},
        {"open password alone", 1, kTooLong, 0, "", "Your Open Document Password is too long."},
        {"stale owner password beside the open one", 1, "open", 0, kTooLong, ""},
        {"owner password", 0, "", 1, kTooLong, "Your Owner Password is too long."},
        {"stale open password beside the owner's", 0, kTooLong, 1, "owner", ""},
        {"both, the open one first", 1, kTooLong, 1, kTooLong,
         "Your Open Document Password is too long."},
        {"both, the owner's too long", 1, "open", 1, kTooLong, "Your Owner Password is too long."},
    };
    for (const Case& c : cases) {
        // The passwords in these rows are ASCII and both methods refuse kTooLong with the same
        // opening, so one expected string serves both rounds.
        for (const int32_t method : {0, 1}) {
            ConversionSettings s;
            s.encryptionMethod = method;
            s.useOpenPassword = c.openBox;
            s.useOwnerPassword = c.ownerBox;
            s.openPassword = c.open;
            s.ownerPassword = c.owner;
            // The variant is chosen from the same settings that hold the passwords, so the boxes
            // decide which of them count.
            EXPECT_EQ(Opening(PasswordsRefusal(ChooseSecurityVariant(s), s)), c.opening)
                << c.name << ", method " << method;
        }
    }
}

}  // namespace
