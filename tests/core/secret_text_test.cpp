// SPDX-License-Identifier: AGPL-3.0-or-later
#include "app/secret_text.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "tests/support/test_environment.h"

namespace {

namespace fs = std::filesystem;

// Seals passwords with ProtectSecret and reads them back with UnprotectSecret, using a key file
// that the first sealing creates under the user's data folder. UnprotectSecret has three outcomes:
// the password, the text itself when it cannot be a sealed one, or nullopt when it looks sealed
// but does not open. ProtectSecret gives nullopt when it cannot seal. The framework builds a new
// fixture, and with it a new home, for each test, so no key carries over.
class SecretTextTest : public ::testing::Test {
protected:
    std::string KeyPath() const { return m_home.Data() + "/Tavrol/Scrivanto/secret.key"; }

    TemporaryHome m_home;
};

// An empty text passes as well, so callers check for that separately.
bool IsUpperHex(const std::string& text) {
    return text.find_first_not_of("0123456789ABCDEF") == std::string::npos;
}

TEST_F(SecretTextTest, ProtectedPasswordsAreUpperHexAndComeBack) {
    const std::string passwords[] = {
        "secret",
        "p\xC3\xA4ss w\xC3\xB6rd \xE5\xAF\x86\xE7\xA0\x81",
        "=[General Settings]\n;",
        std::string(1023, 'p'),
    };
    for (const auto& password : passwords) {
        // value() throws when sealing failed, which ends the test here instead of comparing
        // nothing.
        const std::string stored = ProtectSecret(password).value();
        EXPECT_FALSE(stored.empty()) << password;
        EXPECT_TRUE(IsUpperHex(stored)) << stored;
        EXPECT_EQ(stored.size() % 2, 0u);
        EXPECT_EQ(stored.find(password), std::string::npos);
        EXPECT_EQ(UnprotectSecret(stored), password);
    }
}

TEST_F(SecretTextTest, EmptyPasswordIsStoredEmptyAndCreatesNoKey) {
    // An optional holding "" is a success and differs from nullopt, which stands for a failure to
    // seal.
    EXPECT_EQ(ProtectSecret(""), std::optional<std::string>(""));
    EXPECT_EQ(UnprotectSecret(""), "");
    EXPECT_FALSE(fs::exists(KeyPath()));
}

TEST_F(SecretTextTest, TextsThatCannotBeSealedOnesAreTakenAsThePassword) {
    const std::string sealed = ProtectSecret("secret").value();
    const std::string texts[] = {
        "secret",      // clear text from an earlier version
        "ABC",         // odd length
        "GG",          // not hexadecimal
        "00112233",    // too short to be sealed
        " " + sealed,  // not hexadecimal throughout
    };
    for (const auto& text : texts) EXPECT_EQ(UnprotectSecret(text), text) << text;
}

// Never the hexadecimal text as the password: a PDF would be encrypted with
// a password nobody knows.
TEST_F(SecretTextTest, SealedTextsThatDoNotOpenAreUnreadable) {
    const std::string sealed = ProtectSecret("secret").value();
    std::string tampered = sealed;
    // Swaps the last digit for a different one that is still hexadecimal. Length and alphabet stay
    // valid, so the text passes as sealed and fails only when it is opened.
    tampered.back() = tampered.back() == '0' ? '1' : '0';
    const std::string texts[] = {
        std::string(120, 'A'),  // long enough to be sealed, but never was
        tampered,               // altered after sealing
        sealed.substr(2),       // cut
    };
    for (const auto& text : texts) EXPECT_EQ(UnprotectSecret(text), std::nullopt) << text;
}

TEST_F(SecretTextTest, ProtectingTwiceGivesDifferentTextsForTheSamePassword) {
    // Because of this, stored texts cannot be compared to find out whether a password changed.
    EXPECT_NE(ProtectSecret("secret"), ProtectSecret("secret"));
}

TEST_F(SecretTextTest, KeyFileIsPrivateOutsideTheSettingsAndReused) {
    const std::string sealed = ProtectSecret("secret").value();
    struct stat info {};
    ASSERT_EQ(::stat(KeyPath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 32);
    EXPECT_FALSE(fs::exists(m_home.Config() + "/Tavrol/Scrivanto/secret.key"));

    // A second sealing must not replace the key, or every text sealed before it would stop
    // opening.
    const std::string key = ReadTextFile(KeyPath());
    ProtectSecret("other");
    EXPECT_EQ(ReadTextFile(KeyPath()), key);
    EXPECT_EQ(UnprotectSecret(sealed), "secret");
}

TEST_F(SecretTextTest, AnotherUsersKeyCannotOpenTheText) {
    const std::string sealed = ProtectSecret("secret").value();
    const ScopedProcessVariable otherUser("XDG_DATA_HOME", m_home.Root() + "/other");
    EXPECT_EQ(UnprotectSecret(sealed), std::nullopt);
}

TEST_F(SecretTextTest, DamagedKeyIsNeverReplacedAndNothingIsStoredInClear) {
    const std::string sealed = ProtectSecret("secret").value();
    // Five bytes where a key has 32. The file is left alone, and sealing reports failure instead
    // of handing back clear text.
    WriteTextFile(KeyPath(), "short");
    EXPECT_EQ(ProtectSecret("secret"), std::nullopt);
    EXPECT_EQ(UnprotectSecret(sealed), std::nullopt);
    EXPECT_EQ(ReadTextFile(KeyPath()), "short");
}

TEST_F(SecretTextTest, ProcessesCreatingTheKeyTogetherAllUseTheOneKey) {
    constexpr int kProcesses = 6;
    for (int round = 0; round < 20; ++round) {
        // Without a key on disk, the children of each round compete to create it.
        fs::remove_all(m_home.Data() + "/Tavrol");
        std::vector<std::pair<pid_t, int>> children;
        for (int i = 0; i < kProcesses; ++i) {
            int pipeFds[2];
            ASSERT_EQ(::pipe(pipeFds), 0);
            const pid_t pid = ::fork();
            ASSERT_GE(pid, 0);
            // The child leaves through _exit, so neither the fixture's destructors nor the
            // remaining tests run in it.
            if (pid == 0) {
                ::close(pipeFds[0]);
                // A failed sealing sends nothing. The parent then reads "", which comes back as ""
                // and not as "secret", so the failure shows.
                const std::string sealed = ProtectSecret("secret").value_or("");
                const bool sent = ::write(pipeFds[1], sealed.data(), sealed.size()) ==
                                  static_cast<ssize_t>(sealed.size());
                ::_exit(sent ? 0 : 1);
            }
            ::close(pipeFds[1]);
            children.emplace_back(pid, pipeFds[0]);
        }
        for (const auto& [pid, readFd] : children) {
            std::string sealed;
            char buffer[512];
            // read returns 0 only when no write end is open. The parent closes its own before the
            // next fork, so no later child inherits one that would keep this loop waiting.
            for (ssize_t n; (n = ::read(readFd, buffer, sizeof buffer)) > 0;)
                sealed.append(buffer, n);
            ::close(readFd);
            int status = 0;
            ::waitpid(pid, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            // Opened with the key that is on disk now, so a child that sealed with a key since
            // replaced would be found out.
            EXPECT_EQ(UnprotectSecret(sealed), "secret") << "round " << round;
        }
    }
}

}  // namespace
