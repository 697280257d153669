// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

// Commands of the Help button's menu; the button's face acts as kOnlineHelp.
constexpr int kCmdOnlineHelp = 200;
constexpr int kCmdEmailSupport = 201;
constexpr int kCmdCheckForUpdate = 202;

// The address a Help command opens, or nothing for any other command.
std::optional<std::string> HelpAddress(int command);
