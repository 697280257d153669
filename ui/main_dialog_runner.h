// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

class CScrivantoApp;

// Shows the main dialog modally (job mode or settings-only mode) and returns
// the process exit code. Provided by the platform's view layer.
int RunMainDialog(CScrivantoApp& app, int argc, char** argv);
