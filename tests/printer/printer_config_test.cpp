// SPDX-License-Identifier: AGPL-3.0-or-later
#include <gtest/gtest.h>

#include "printer/printer_config.h"
#include "tests/support/test_environment.h"

namespace {

TEST(PrinterConfig, ReadsTheDocumentedKeysAndNothingElse) {
    TempFolder folder;
    struct Case {
        const char* name;
        const char* text;
        bool convert;
        const char* program;
    } cases[] = {
        {"missing file", nullptr, false, "/usr/bin/scrivanto"},
        {"server setting", "without-agent = convert\nprogram = /opt/s/scrivanto\n", true,
         "/opt/s/scrivanto"},
        {"spacing and CR LF", "  without-agent=convert  \r\n", true, "/usr/bin/scrivanto"},
        {"comment out", "# without-agent = convert\n", false, "/usr/bin/scrivanto"},
        {"unknown value keeps jobs", "without-agent = yes\n", false, "/usr/bin/scrivanto"},
        {"relative program ignored", "program = scrivanto\n", false, "/usr/bin/scrivanto"},
        {"junk lines", "\x01\x02\n=\n[x]\nwithout-agent\n", false, "/usr/bin/scrivanto"},
        {"the last line wins", "without-agent = convert\nwithout-agent = keep\n", false,
         "/usr/bin/scrivanto"},
    };
    for (const Case& c : cases) {
        const std::string path = folder.file(c.name);
        if (c.text != nullptr) WriteTextFile(path, c.text);
        const PrinterConfig config = ReadPrinterConfig(path, "/usr/bin/scrivanto");
        EXPECT_EQ(config.convertWithoutAgent, c.convert) << c.name;
        EXPECT_EQ(config.program, c.program) << c.name;
    }
}

TEST(PrinterConfig, LimitsAreWholeNumbersAboveZeroElseTheDefaults) {
    TempFolder folder;
    struct Case {
        const char* name;
        const char* text;
        unsigned seconds;
        unsigned mebibytes;
    } cases[] = {
        {"defaults", "without-agent = convert\n", 600, 2048},
        {"both set", "time-limit = 5\nmemory-limit = 300\n", 5, 300},
        {"zero", "time-limit = 0\nmemory-limit = 0\n", 600, 2048},
        {"negative", "time-limit = -5\nmemory-limit = -1\n", 600, 2048},
        {"units or words", "time-limit = 5s\nmemory-limit = lots\n", 600, 2048},
        {"too large", "time-limit = 99999999999\n", 600, 2048},
        {"empty", "time-limit =\nmemory-limit=\n", 600, 2048},
    };
    for (const Case& c : cases) {
        const std::string path = folder.file(c.name);
        WriteTextFile(path, c.text);
        const PrinterConfig config = ReadPrinterConfig(path, "/usr/bin/scrivanto");
        EXPECT_EQ(config.timeLimitSeconds, c.seconds) << c.name;
        EXPECT_EQ(config.memoryLimitMiB, c.mebibytes) << c.name;
    }
}

}  // namespace
