// SPDX-License-Identifier: AGPL-3.0-or-later
// Whole conversions through the real Ghostscript library: a one-page job,
// a fixture that runs it with settings of the test's choosing, and a small
// disk to fill.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "convert/conversion_run.h"
#include "tests/convert/recording_ui.h"
#include "tests/convert/string_source.h"
#include "tests/support/test_environment.h"

namespace fs = std::filesystem;

inline std::string Job(const std::string& title, const std::string& body = "") {
    return "%!PS-Adobe-3.0\n%%Title: " + title +
           "\n%%EndComments\n"
           "/Helvetica findfont 20 scalefont setfont 72 700 moveto (Hello) show\n" +
           body + "showpage\n%%EOF\n";
}

class ConversionRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_settings.disallowCopy = 1;
        m_settings.compatibility = 1;
        m_settings.afterFinished = 2;  // no viewer during tests
        ui.answer = out.file("out.pdf");
    }

    ConversionOutcome Convert(const std::string& job, const ConversionRequest& request = {}) {
        StringSource source(job, 4096);
        return Convert(source, request);
    }
    ConversionOutcome Convert(ByteSource& job, const ConversionRequest& request = {}) {
        JobIntake intake(job);
        last = RunConversion(m_settings, ChooseSecurityVariant(m_settings), folders, intake, ui,
                             request);
        return last.outcome;
    }

    ConversionSettings& settings() { return m_settings; }

    // Converts an eight-page job onto a disk of a few pages that has
    // `freeBytes` left: the run must fail with the product's message, keep
    // the user's earlier file and leave nothing else behind.
    void ExpectFullDiskKeepsTheEarlierFile(std::size_t freeBytes);

    static std::vector<std::string> Leftovers(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename());
        return names;
    }

    TempFolder settingsDir;
    TempFolder out;
    RecordingUi ui;
    ConversionSettings m_settings;
    ConversionFolders folders;
    ConversionResult last;
};

// A file system of a few pages, mounted for one test; tests run as root.
class SmallDisk {
public:
    explicit SmallDisk(const std::string& folder) : m_folder(folder) {
        const std::string command = "mount -t tmpfs -o size=64k tmpfs '" + folder + "' 2>/dev/null";
        m_mounted = std::system(command.c_str()) == 0;
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    ~SmallDisk() {
        if (m_mounted) std::system(("umount '" + m_folder + "'").c_str());
    }
    bool mounted() const { return m_mounted; }
    // Takes all but `freeBytes` of the space.
    void FillLeaving(std::size_t freeBytes) {
        std::ofstream filler(m_folder + "/filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (fs::space(m_folder).available > freeBytes &&
               filler.write(block.data(), static_cast<std::streamsize>(block.size())))
            filler.flush();
    }

private:
    std::string m_folder;
    bool m_mounted = false;
};

inline void ConversionRunTest::ExpectFullDiskKeepsTheEarlierFile(std::size_t freeBytes) {
    const std::string folder = out.file("disk");
    fs::create_directory(folder);
    SmallDisk disk(folder);
    if (!disk.mounted()) GTEST_SKIP() << "mounting a tmpfs is not allowed here";
    WriteTextFile(folder + "/out.pdf", "the user's earlier PDF");
    disk.FillLeaving(freeBytes);
    std::string pages;
    for (int page = 0; page < 8; ++page)
        pages += "72 600 moveto (Page " + std::to_string(page) + " of a long text) show showpage\n";
    ui.answer = folder + "/out.pdf";

    EXPECT_EQ(Convert(Job("Too big", pages)), ConversionOutcome::Failed);
    ASSERT_EQ(ui.errors.size(), 1u);
    EXPECT_EQ(ui.errors[0].rfind("The PDF could not be created.\n", 0), 0u) << ui.errors[0];
    EXPECT_EQ(ReadTextFile(folder + "/out.pdf"), "the user's earlier PDF");
    std::vector<std::string> left = Leftovers(folder);
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"filler", "out.pdf"}));
}
