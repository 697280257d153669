// SPDX-License-Identifier: AGPL-3.0-or-later
#include "installer/cups/setup_steps.h"

#include <cstdio>

#include "installer/install_steps.h"

// Turns setup steps that return a CUPS error into the plain steps RunSteps takes, and prints
// failures on standard error.
void ReportFailure(const std::string& step, const std::string& reason) {
    std::fprintf(stderr, "kestrum: %s failed: %s\n", step.c_str(), reason.c_str());
}

bool RunSetupSteps(const std::vector<SetupStep>& steps) {
    CupsError error;
    std::vector<kestrum::InstallStep> installSteps;
    for (const SetupStep& step : steps) {
        // An empty error counts as success. The shared error keeps the failing step's reason until
        // ReportFailure reads it, which happens before the undos.
        installSteps.push_back({[&error, &step] { return !(error = step.run()); }, step.undo,
                                [&error, &step] { ReportFailure(step.name, *error); }});
    }
    const std::optional<std::size_t> done = kestrum::RunSteps(installSteps);
    // When the first step fails, done is 0 and nothing was undone, so the line is left out.
    if (done && *done > 0) std::fputs("kestrum: the steps before it were undone.\n", stderr);
    return !done;
}
