// SPDX-License-Identifier: AGPL-3.0-or-later
#include "installer/cups/setup_steps.h"

#include <cstdio>

void ReportFailure(const std::string& step, const std::string& reason) {
    std::fprintf(stderr, "kestrum: %s failed: %s\n", step.c_str(), reason.c_str());
}

bool RunSetupSteps(const std::vector<SetupStep>& steps) {
    for (std::size_t done = 0; done < steps.size(); ++done) {
        const CupsError error = steps[done].run();
        if (!error) continue;
        ReportFailure(steps[done].name, *error);
        for (std::size_t back = done; back-- > 0;) {
            if (steps[back].undo) steps[back].undo();
        }
        if (done > 0) std::fputs("kestrum: the steps before it were undone.\n", stderr);
        return false;
    }
    return true;
}
