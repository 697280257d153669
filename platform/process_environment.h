// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

// One variable of this process's environment, where the libraries it loads
// read theirs; texts are UTF-8.
std::optional<std::string> ProcessVariable(const char* name);
void SetProcessVariable(const char* name, const std::string& value);
void RemoveProcessVariable(const char* name);

// A variable set for as long as the object lives, then put back as it was.
class ScopedProcessVariable {
public:
    // A variable that already holds `value` is left alone, now and at the
    // end, so threads that set the same value never write it concurrently.
    ScopedProcessVariable(const char* name, const std::string& value)
        : m_name(name), m_previous(ProcessVariable(name)), m_changed(m_previous != value) {
        if (m_changed) SetProcessVariable(name, value);
    }
    ScopedProcessVariable(const ScopedProcessVariable&) = delete;
    ScopedProcessVariable& operator=(const ScopedProcessVariable&) = delete;
    ~ScopedProcessVariable() {
        if (!m_changed) return;
        if (m_previous) {
            SetProcessVariable(m_name, *m_previous);
        } else {
            RemoveProcessVariable(m_name);
        }
    }

private:
    const char* m_name;
    std::optional<std::string> m_previous;
    bool m_changed;
};
