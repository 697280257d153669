// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/printer/cups_fixture.h"

// A visible top-level window: its X id and the process that made it.
struct ShownWindow {
    std::string id;
    pid_t pid;
};

// An X server of its own for one test (Xvfb on a display nobody uses),
// and the keyboard of a user in front of it, through xdotool. Every wait
// has a limit, so a window that never comes fails the test instead of
// hanging it.
class VirtualDisplay {
public:
    explicit VirtualDisplay(const std::string& logFile);
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // DISPLAY for a program shown on it, e.g. ":3".
    const std::string& Name() const { return m_name; }
    // The visible windows whose whole title is `title`.
    std::vector<ShownWindow> WindowsTitled(const std::string& title) const;
    // The first visible window titled `title` made by a process not in
    // `answered`; nothing when none came within `seconds`.
    std::optional<ShownWindow> WaitForWindow(const std::string& title,
                                             const std::vector<pid_t>& answered = {},
                                             int seconds = 60) const;
    // Gives `window` the keyboard and presses `keys` (xdotool key names).
    bool Press(const ShownWindow& window, const std::string& keys) const;
    // Gives `window` the keyboard and types `text` (UTF-8).
    bool Type(const ShownWindow& window, const std::string& text) const;

private:
    Ran Xdotool(const std::string& arguments) const;
    bool BindKeysFor(const std::string& text) const;

    std::unique_ptr<Background> m_server;
    std::string m_name;
    mutable std::set<char32_t> m_boundCharacters;
};
