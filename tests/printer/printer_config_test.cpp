// SPDX-License-Identifier: AGPL-3.0-or-later
#include <gtest/gtest.h>

#include "printer/printer_config.h"
#include "tests/support/test_environment.h"

namespace {

// Runs a table of configuration texts through ReadPrinterConfig and compares six fields of the
// result with what the row expects. A row spells out expectations only up to the last field that
// differs from the defaults, so a row with text alone asserts that its text changes nothing. The
// checks are EXPECTs, so a failing row is reported by name and the later rows still run.
TEST(PrinterConfig, ReadsTheDocumentedKeysAndNothingElse) {
    TempFolder folder;
    constexpr const char* kDefault = "/usr/bin/scrivanto";
    // The rows fill the members by position, so their order matters: to expect parallel as false,
    // a row must first repeat false, kDefault, 600 and 2048.
    struct Case {
        const char* name;
        // Null is not the same as empty text: no file is written, so the reader is given a path
        // where nothing exists.
        const char* text;
        bool convert = false;
        const char* program = kDefault;
        // Zero, -5, "5s" and 99999999999, which is beyond a 32-bit unsigned, must all leave this
        // 600 in place.
        unsigned seconds = 600;
        unsigned mebibytes = 2048;
        bool parallel = true;
        bool network = false;
    } cases[] = {
        {"missing file", nullptr},
        {"server setting", "without-agent = convert\nprogram = /opt/s/scrivanto\n", true,
         "/opt/s/scrivanto"},
        {"spacing and CR LF", "  without-agent=convert  \r\n", true},
        {"comment out", "# without-agent = convert\n"},
        {"unknown value keeps jobs", "without-agent = yes\n"},
        {"relative program ignored", "program = scrivanto\n"},
        {"junk lines", "\x01\x02\n=\n[x]\nwithout-agent\n"},
        {"the first line wins", "without-agent = keep\nwithout-agent = convert\n"},
        {"limits", "time-limit = 5\nmemory-limit = 300\n", false, kDefault, 5, 300},
        {"zero limits keep the defaults", "time-limit = 0\nmemory-limit = 0\n"},
        {"negative limits", "time-limit = -5\nmemory-limit = -1\n"},
        {"limits with units or words", "time-limit = 5s\nmemory-limit = lots\n"},
        {"a limit too large", "time-limit = 99999999999\n"},
        {"empty limits", "time-limit =\nmemory-limit=\n"},
        {"one instance per job", "parallel-conversion = no\r\n", false, kDefault, 600, 2048, false},
        {"parallel said outright", "parallel-conversion = yes\n"},
        {"anything but no stays parallel", "parallel-conversion = No way\nparallel-conversion=0\n"},
        {"the first parallel line wins", "parallel-conversion = no\nparallel-conversion = yes\n",
         false, kDefault, 600, 2048, false},
        {"the network", "network = yes\n", false, kDefault, 600, 2048, true, true},
        {"only yes opens the network", "network = Yes\nnetwork = on\n"},
        {"the first network line wins", "network = no\nnetwork = yes\n"},
    };
    for (const Case& c : cases) {
        const std::string path = folder.file(c.name);
        if (c.text != nullptr) WriteTextFile(path, c.text);
        // kDefault is handed in as the fallback program, so the row with the relative path
        // "scrivanto" must give it back unchanged.
        const PrinterConfig config = ReadPrinterConfig(path, kDefault);
        EXPECT_EQ(config.convertWithoutAgent, c.convert) << c.name;
        EXPECT_EQ(config.program, c.program) << c.name;
        EXPECT_EQ(config.timeLimitSeconds, c.seconds) << c.name;
        EXPECT_EQ(config.memoryLimitMiB, c.mebibytes) << c.name;
        EXPECT_EQ(config.parallelConversion, c.parallel) << c.name;
        EXPECT_EQ(config.listenOnNetwork, c.network) << c.name;
    }
}

}  // namespace
