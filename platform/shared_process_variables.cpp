// SPDX-License-Identifier: AGPL-3.0-or-later
#include "platform/shared_process_variables.h"

#include <memory>
#include <mutex>
#include <vector>

#include "platform/process_environment.h"

namespace {

// Counts the open scopes and owns the saved variables, both guarded by one mutex. The first
// constructor fills the list, and the destructor that brings the count to zero empties it, which
// restores the variables.
struct SharedState {
    std::mutex mutex;
    int openScopes = 0;
    std::vector<std::unique_ptr<ScopedProcessVariable>> set;
};

SharedState& State() {
    static SharedState state;
    return state;
}

}  // namespace

SharedProcessVariables::SharedProcessVariables(std::initializer_list<const char*> names,
                                               const std::string& value) {
    SharedState& state = State();
    const std::lock_guard lock(state.mutex);
    // The first scope sees 0 and goes on; a second sees 1 and returns, leaving its names and value
    // unused.
    if (state.openScopes++ > 0) return;
    for (const char* name : names)
        state.set.push_back(std::make_unique<ScopedProcessVariable>(name, value));
}

SharedProcessVariables::~SharedProcessVariables() {
    SharedState& state = State();
    const std::lock_guard lock(state.mutex);
    if (--state.openScopes > 0) return;
    // Newest first, so a name given twice ends as it began.
    while (!state.set.empty()) state.set.pop_back();
}
