// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <memory>
#include <string>

#include "app/scrivanto_app.h"

// The settings of this Wine user, where Scrivanto.exe reads them, for the
// Wine tests that run the program.

struct SettingsPlace {
    std::string folder;
    std::string file;
};

SettingsPlace UserSettings();
bool Save(const ConversionSettings& settings);
std::unique_ptr<CScrivantoApp> Loaded();
// The defaults, with no settings file left.
ConversionSettings Defaults();
