// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>

// Converts the job on standard input without any dialog, with the settings
// of TheApp(), to `outputPath` (a file, or an existing folder for the
// proposed name). Reasons for failure go to standard error; the result is
// the process exit code.
int RunHeadlessConversion(const std::string& outputPath);
