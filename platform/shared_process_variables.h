// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <initializer_list>
#include <string>

// Variables that every thread running at the same time needs set to the same
// value, such as the temporary folder Ghostscript instances read from the
// environment: the first scope to open sets them, the last to close puts them
// back. No thread then changes the environment while another reads it, which
// the C library does not allow. Scopes that overlap share the first one's
// value.
class SharedProcessVariables {
public:
    SharedProcessVariables(std::initializer_list<const char*> names, const std::string& value);
    SharedProcessVariables(const SharedProcessVariables&) = delete;
    SharedProcessVariables& operator=(const SharedProcessVariables&) = delete;
    ~SharedProcessVariables();
};
