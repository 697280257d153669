// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

// Full path of the running program file; empty when the platform cannot
// tell.
std::string RunningProgramPath();

// The user's folder for application settings; nothing when it cannot be
// worked out.
std::optional<std::string> ApplicationDataFolder();

// The user's documents folder (the home folder when no documents folder is
// configured); nothing when neither can be worked out.
std::optional<std::string> DocumentsFolder();

// The user's folder for private application data (kept apart from the
// settings); nothing when it cannot be worked out.
std::optional<std::string> UserDataFolder();
