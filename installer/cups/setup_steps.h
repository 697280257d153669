// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "installer/cups/cups_queues.h"

// One step of an installation, named as the user reads it ("adding the
// queue "Scrivanto""), and what takes it back (nothing when it leaves
// nothing behind of its own).
struct SetupStep {
    std::string name;
    std::function<CupsError()> run;
    std::function<void()> undo;
};

// Runs the steps in order. When one fails it says on standard error which
// one and CUPS's reason, undoes the steps done before it, newest first, and
// returns false.
bool RunSetupSteps(const std::vector<SetupStep>& steps);

// Says on standard error that `step` failed and why.
void ReportFailure(const std::string& step, const std::string& reason);
