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

}  // namespace
