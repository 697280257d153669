// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace kestrum {

// One step of an installation on either system: what it does, what takes
// it back once done (nothing when it leaves nothing of its own behind), and
// what its failure does first (tells the user, clears what it left half
// done; nothing when the step does that itself). A failed step keeps its
// own code for the user (Kestrum's step code, CUPS's reason).
struct InstallStep {
    std::function<bool()> run;
    std::function<void()> undo;
    std::function<void()> failed;
};

// Runs the steps in order. When one fails: its `failed`, then the undo of
// every step done before it, newest first, so the system is left as it
// was. How many steps were done before the failed one; nothing when all
// succeeded.
std::optional<std::size_t> RunSteps(const std::vector<InstallStep>& steps);

}  // namespace kestrum
