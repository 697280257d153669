// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <utility>

// One variable of this process's environment, where the libraries it loads
// read theirs; texts are UTF-8.
std::optional<std::string> ProcessVariable(const char* name);
void SetProcessVariable(const char* name, const std::string& value);
void RemoveProcessVariable(const char* name);

// A variable set (or, with no value, removed) for as long as the object
// lives, then put back as it was.
class ScopedProcessVariable {
public:
    ScopedProcessVariable(std::string name, const std::optional<std::string>& value)
        : m_name(std::move(name)), m_previous(ProcessVariable(m_name.c_str())) {
        Put(value);
    }
    ScopedProcessVariable(const ScopedProcessVariable&) = delete;
    ScopedProcessVariable& operator=(const ScopedProcessVariable&) = delete;
    ~ScopedProcessVariable() { Put(m_previous); }

private:
    void Put(const std::optional<std::string>& value) const {
        if (value) {
            SetProcessVariable(m_name.c_str(), *value);
        } else {
            RemoveProcessVariable(m_name.c_str());
        }
    }

    std::string m_name;
    std::optional<std::string> m_previous;
};
