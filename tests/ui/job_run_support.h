// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <QString>

#include "app/exit_status.h"

// Points HOME and the XDG folders into `home` and puts the job file on
// standard input, as the printing system would.
bool PrepareJobRun(const QString& home, const QString& jobPath);

// The whole dialog program in this process, with the Qt front end.
ExitStatus RunDialogProgram();
