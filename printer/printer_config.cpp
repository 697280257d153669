// SPDX-License-Identifier: AGPL-3.0-or-later
#include "printer/printer_config.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

#include "platform/file_system.h"
#include "text/ini_text.h"
#include "text/trimmed_text.h"

namespace {

// A limit is a whole number above zero; anything else keeps the default.
void ApplyLimit(unsigned& limit, std::string_view value) {
    // For an unsigned number from_chars accepts no sign and reports overflow as an error, so "-5",
    // "+5", "10 MB" and "99999999999" all leave the limit as it was.
    unsigned number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error == std::errc() && end == value.data() + value.size() && number > 0) limit = number;
}

}  // namespace

std::string PrinterConfigPath() {
    const char* chosen = std::getenv("SCRIVANTO_PRINTER_CONF");
    // An empty or relative path is ignored, so the working directory never decides which file is
    // read. The fallback is the macro of the same name, fixed when the program is built.
    return chosen != nullptr && chosen[0] == '/' ? chosen : SCRIVANTO_PRINTER_CONF;
}

PrinterConfig ReadPrinterConfig(const std::string& path, const std::string& defaultProgram) {
    const std::string content = ReadWholeFile(path).value_or(std::string());
    const IniText file(content);
    // A missing key reads as empty text, which none of the tests below accepts, so it needs no
    // case of its own.
    const auto value = [&file](std::string_view key) {
        return Trimmed(file.RawValue(key).value_or(std::string_view()), " \t\r");
    };
    PrinterConfig config;
    // Each switch is compared with the one word that leaves its default, so a misspelt value keeps
    // the default.
    config.convertWithoutAgent = value("without-agent") == "convert";
    const std::string_view program = value("program");
    // A bare program name is not looked up anywhere; without a leading slash the caller's default
    // is used.
    config.program = program.starts_with('/') ? std::string(program) : defaultProgram;
    ApplyLimit(config.timeLimitSeconds, value("time-limit"));
    ApplyLimit(config.memoryLimitMiB, value("memory-limit"));
    config.parallelConversion = value("parallel-conversion") != "no";
    config.listenOnNetwork = value("network") == "yes";
    return config;
}
