// SPDX-License-Identifier: AGPL-3.0-or-later
#include "printer/printer_config.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

#include "platform/file_system.h"

namespace {

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// A limit is a whole number above zero; anything else keeps the default.
void ApplyLimit(unsigned& limit, std::string_view value) {
    unsigned number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error == std::errc() && end == value.data() + value.size() && number > 0) limit = number;
}

void Apply(PrinterConfig& config, std::string_view key, std::string_view value) {
    if (key == "without-agent") config.convertWithoutAgent = value == "convert";
    if (key == "program" && value.starts_with('/')) config.program = value;
    if (key == "time-limit") ApplyLimit(config.timeLimitSeconds, value);
    if (key == "memory-limit") ApplyLimit(config.memoryLimitMiB, value);
}

}  // namespace

std::string PrinterConfigPath() {
    const char* chosen = std::getenv("SCRIVANTO_PRINTER_CONF");
    return chosen != nullptr && chosen[0] == '/' ? chosen : SCRIVANTO_PRINTER_CONF;
}

PrinterConfig ReadPrinterConfig(const std::string& path, const std::string& defaultProgram) {
    PrinterConfig config;
    config.program = defaultProgram;
    const auto content = ReadWholeFile(path);
    std::string_view rest = content ? std::string_view(*content) : std::string_view{};
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        const std::string_view line = Trim(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        const auto equals = line.find('=');
        if (line.starts_with('#') || equals == std::string_view::npos) continue;
        Apply(config, Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)));
    }
    return config;
}
