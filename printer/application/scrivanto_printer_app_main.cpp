// SPDX-License-Identifier: AGPL-3.0-or-later
// The printer application: the printer "Scrivanto" as a driverless IPP
// Everywhere printer, which CUPS's "everywhere" queues and every IPP client
// print to without a driver. It runs as a system service, as root, so that
// each job can become a PDF of its proven user.
#include <signal.h>

#include <charconv>
#include <string>
#include <string_view>

#include "platform/program_options.h"
#include "printer/application/printer_service.h"
#include "printer/printer_config.h"

namespace {

// Turns the command line into a ServiceSettings and gives it to RunPrinterService, whose return
// value is the exit status. Built-in defaults go in first, options overwrite them from left to
// right, and the printer configuration is read last, as it alone decides on listening to the
// network. A bad argument ends the program before the service starts.
constexpr const char* kUsage =
    "Usage: scrivanto-printer-app [--socket PATH] [--port NUMBER] [--state FOLDER]\n"
    "Runs the printer \"Scrivanto\" as an IPP Everywhere printer; the system\n"
    "service scrivanto-printer-app starts it.\n"
    "\n"
    "  --socket PATH    the local socket (default " SCRIVANTO_APP_SOCKET
    ")\n"
    "  --port NUMBER    the TCP port (default " SCRIVANTO_APP_PORT
    "), on the loopback\n"
    "                   address unless printer.conf says network = yes\n"
    "  --state FOLDER   the printer's state and spool (default " SCRIVANTO_APP_STATE
    ")\n"
    "  --delivery PATH  the program that converts each document as its user\n"
    "                   (default " SCRIVANTO_DELIVERY_PROGRAM
    ")\n"
    "  --help           show this help and exit\n"
    "  --version        show the version and exit\n";

constexpr ProgramUsage kProgram{"scrivanto-printer-app", kUsage};

// The whole text must be the number: "80a" parses as 80 but leaves the "a", so it is refused. A
// number out of range that still fits an int, such as 70000, is stored in `port` before false is
// returned, so a caller must not use `port` after a refusal.
bool IsPort(std::string_view text, int& port) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    return error == std::errc() && end == text.data() + text.size() && port > 0 && port < 65536;
}

}  // namespace

int main(int argc, char** argv) {
    ServiceSettings settings{SCRIVANTO_APP_SOCKET,        0,
                             SCRIVANTO_APP_STATE,         SCRIVANTO_DELIVERY_PROGRAM,
                             "/etc/cups/cups-files.conf", false};
    IsPort(SCRIVANTO_APP_PORT, settings.port);
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (auto answer = AnswerHelpOrVersion(kProgram, option)) return *answer;
        // A null `path` from here on means --port, the one option whose value is not a path.
        std::string* path = option == "--socket"     ? &settings.socket
                            : option == "--state"    ? &settings.stateFolder
                            : option == "--delivery" ? &settings.deliveryProgram
                                                     : nullptr;
        if (path == nullptr && option != "--port")
            return RefuseCommandLine(kProgram, UnknownArgument(option));
        // Tested before `++i`, which would otherwise step onto argv's closing null. The value is
        // then taken whatever it looks like: in "--state --help" the "--help" is refused as a
        // relative path instead of showing the help.
        if (i + 1 == argc) return RefuseCommandLine(kProgram, option + " needs a value");
        const std::string value = argv[++i];
        if (path == nullptr && !IsPort(value, settings.port))
            return RefuseCommandLine(kProgram, "--port needs a number from 1 to 65535");
        if (path != nullptr && !value.starts_with('/'))
            return RefuseCommandLine(kProgram, option + " needs an absolute path");
        if (path != nullptr) *path = value;
    }
    settings.listenOnNetwork = ReadPrinterConfig(PrinterConfigPath(), "").listenOnNetwork;
    ::signal(SIGPIPE, SIG_IGN);
    return RunPrinterService(settings);
}
