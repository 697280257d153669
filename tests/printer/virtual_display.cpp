// SPDX-License-Identifier: AGPL-3.0-or-later
#include "tests/printer/virtual_display.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "tests/support/test_environment.h"

namespace {

// No single xdotool call may take longer than this. xdotool types only the
// characters of its locale's character set, and the test's own may be "C".
constexpr const char* kXdotool = "env LC_ALL=C.UTF-8 timeout 20 xdotool ";

}  // namespace

VirtualDisplay::VirtualDisplay(const std::string& logFile) {
    // Xvfb picks a free display itself and writes its number once it
    // accepts clients; no guessed number can collide with another server.
    // By default it resets whenever its last client leaves: a dialog that
    // starts just then finds no display, and the keys bound below are lost.
    const std::string numberFile = logFile + ".display";
    m_server = std::make_unique<Background>(
        "Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1280x1024x24 3>" + Quote(numberFile),
        logFile);
    if (!WaitFor([&] { return ReadTextFile(numberFile).ends_with("\n"); }, 20))
        throw std::runtime_error("Xvfb did not start: " + ReadTextFile(logFile));
    std::string number = ReadTextFile(numberFile);
    number.pop_back();
    m_name = ":" + number;
}

Ran VirtualDisplay::Xdotool(const std::string& arguments) const {
    return Shell("DISPLAY=" + m_name + " " + kXdotool + arguments);
}

std::vector<ShownWindow> VirtualDisplay::WindowsTitled(const std::string& title) const {
    // xdotool matches a regular expression: anchored and escaped, it
    // matches the whole title only.
    std::string pattern = "^";
    for (const char c : title) {
        if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) pattern += '\\';
        pattern += c;
    }
    pattern += "$";
    const Ran found = Shell("DISPLAY=" + m_name + " sh -c " +
                            Quote("for w in $(" + std::string(kXdotool) +
                                  "search --onlyvisible --name \"$1\"); do echo \"$w $(" +
                                  kXdotool + "getwindowpid \"$w\")\"; done") +
                            " sh " + Quote(pattern));
    std::vector<ShownWindow> windows;
    std::istringstream lines(found.output);
    ShownWindow window;
    while (lines >> window.id >> window.pid) windows.push_back(window);
    return windows;
}

std::optional<ShownWindow> VirtualDisplay::WaitForWindow(const std::string& title,
                                                         const std::vector<pid_t>& answered,
                                                         int seconds) const {
    std::optional<ShownWindow> fresh;
    WaitFor(
        [&] {
            for (const ShownWindow& window : WindowsTitled(title)) {
                if (std::find(answered.begin(), answered.end(), window.pid) == answered.end()) {
                    fresh = window;
                    return true;
                }
            }
            return false;
        },
        seconds);
    return fresh;
}

bool VirtualDisplay::Press(const ShownWindow& window, const std::string& keys) const {
    return Xdotool("windowfocus --sync " + window.id + " key --clearmodifiers " + keys).exitCode ==
           0;
}

// xdotool types a character the keymap lacks through a spare key it binds
// for that one character and unbinds at once; a Qt program now and then
// reads the key after the unbinding, and the character is lost. So each
// such character gets a spare key of its own for good.
bool VirtualDisplay::BindKeysFor(const std::string& text) const {
    std::vector<std::string> keysyms;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = text[i];
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t point = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length && i + k < text.size(); ++k)
            point = point << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += length;
        if (point < 0x80 || !m_boundCharacters.insert(point).second) continue;
        char name[16];
        std::snprintf(name, sizeof name, "U%04X", static_cast<unsigned>(point));
        keysyms.push_back(name);
    }
    if (keysyms.empty()) return true;
    std::istringstream keymap(Shell("DISPLAY=" + m_name + " xmodmap -pke").output);
    std::string bindings;
    for (std::string line; !keysyms.empty() && std::getline(keymap, line);) {
        std::istringstream words(line);
        std::string keycode, number, equals, symbol;
        if (words >> keycode >> number >> equals && !(words >> symbol)) {
            bindings += " -e " + Quote("keycode " + number + " = " + keysyms.back());
            keysyms.pop_back();
        }
    }
    return keysyms.empty() && Shell("DISPLAY=" + m_name + " xmodmap" + bindings).exitCode == 0;
}

bool VirtualDisplay::Type(const ShownWindow& window, const std::string& text) const {
    return BindKeysFor(text) &&
           Xdotool("windowfocus --sync " + window.id + " type --delay 20 -- " + Quote(text))
                   .exitCode == 0;
}
