// SPDX-License-Identifier: AGPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "app/scrivanto_app.h"
#include "tests/core/settings_printer.h"
#include "tests/support/test_environment.h"
#include "text/ini_text.h"

namespace {

// What saver `n` writes: the folder names the saver and the lists differ
// between neighbours, so a mixed file would show. Odd savers keep the
// document information, even ones leave it to whatever the file holds.
ConversionSettings RecordOfSaver(int n) {
    ConversionSettings s;
    s.preset = n % 5;
    s.saveAs = n % 2;
    s.afterFinished = n % 3;
    s.specificFolder = "/saver/" + std::to_string(n) + "/" + std::string(100 * n, 'p');
    s.title = "title " + std::to_string(n);
    s.author = "author " + std::to_string(n);
    s.subject = "subject " + std::to_string(n);
    s.keywords = "keywords " + std::to_string(n);
    s.keepProperties = n % 2;
    s.disallowCopy = 1;
    s.compatibility = n % 3;
    return s;
}

// The saver whose record this is, or 0 before any saved.
int SaverOf(const ConversionSettings& s) {
    if (!s.specificFolder.starts_with("/saver/")) return 0;
    return std::stoi(s.specificFolder.substr(7));
}

const std::string kOtherSection = "[Other]\nKeep=me\n";

void SaveAsChild(const std::string& path, int n) {
    CScrivantoApp app;
    app.m_settingsFilePath = path;
    app.m_settings = RecordOfSaver(n);
    app.SaveSettings();
}

// A process starting while others save sees the file as it was before a
// save or after it, never half written: the other section is always there
// and the common keys always belong to one saver.
bool LoadsOnlyWholeFiles(const std::string& path) {
    for (int i = 0; i < 30; ++i) {
        if (!ReadTextFile(path).starts_with(kOtherSection)) return false;
        CScrivantoApp app;
        app.m_settingsFilePath = path;
        app.LoadSettings();
        const int n = SaverOf(app.m_settings);
        if (n == 0) continue;  // not yet saved in this round
        const ConversionSettings expected = RecordOfSaver(n);
        if (app.m_settings.specificFolder != expected.specificFolder ||
            app.m_settings.compatibility != expected.compatibility)
            return false;
    }
    return true;
}

TEST(SettingsConcurrency, ProcessesSavingTogetherFollowOneAnother) {
    constexpr int kChildren = 9;  // every third one only reads
    constexpr int kRounds = 20;
    const TemporaryHome home;
    const std::string path = home.Config() + "/Settings.ini";

    for (int round = 0; round < kRounds; ++round) {
        WriteTextFile(path, kOtherSection);
        std::vector<pid_t> children;
        for (int n = 1; n <= kChildren; ++n) {
            const pid_t pid = ::fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                if (n % 3 == 0) {
                    ::_exit(LoadsOnlyWholeFiles(path) ? 0 : 1);
                }
                SaveAsChild(path, n);
                ::_exit(0);
            }
            children.push_back(pid);
        }
        for (const pid_t pid : children) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << "round " << round << ": a reader saw a half-written file";
        }

        const std::string content = ReadTextFile(path);
        ASSERT_TRUE(content.starts_with(kOtherSection)) << "round " << round;
        CScrivantoApp reader;
        reader.m_settingsFilePath = path;
        reader.LoadSettings();
        const int last = SaverOf(reader.m_settings);
        ASSERT_TRUE(last >= 1 && last <= kChildren && last % 3 != 0) << "round " << round;
        ConversionSettings expected = RecordOfSaver(last);
        if (last % 2 == 0)
            expected.title = expected.author = expected.subject = expected.keywords = "";
        EXPECT_EQ(reader.m_settings, expected) << "round " << round;

        // Some saver that kept the document information ran before the
        // last one, or was the last one: its texts are in the file, whole.
        const IniText text(content);
        const auto title = text.RawValue("General Settings", "PDFTitle");
        ASSERT_TRUE(title) << "round " << round << ": a saver's texts were dropped";
        const int keeper = std::stoi(std::string(title->substr(6)));
        EXPECT_EQ(keeper % 2, 1);
        EXPECT_EQ(text.RawValue("General Settings", "PDFKeywords"),
                  "keywords " + std::to_string(keeper));
    }
}

}  // namespace
