// SPDX-License-Identifier: AGPL-3.0-or-later
#include "install_steps.h"

namespace kestrum {

// Runs steps in order and rolls back the finished ones at the first failure.
std::optional<std::size_t> RunSteps(const std::vector<InstallStep>& steps) {
    for (std::size_t done = 0; done < steps.size(); ++done) {
        if (steps[done].run()) continue;
        if (steps[done].failed) steps[done].failed();
        // If step 2 fails, this undoes 1, then 0. With done at 0 the loop body never runs.
        for (std::size_t back = done; back-- > 0;) {
            if (steps[back].undo) steps[back].undo();
        }
        return done;
    }
    return std::nullopt;
}

}  // namespace kestrum
