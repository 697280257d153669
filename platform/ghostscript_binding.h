// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <memory>
#include <string>

#include "platform/ghostscript_library.h"

// A library the platform opened, as the shared loader uses it: its exports
// by name. Closed with the object.
class OpenedLibrary {
public:
    // Every export is handed out as this type and cast to its own.
    using Function = void (*)();

    virtual ~OpenedLibrary() = default;
    // Null when the library has no export of that name.
    virtual Function Find(const char* name) const = 0;
};

// Ghostscript's calls in `library`, which the platform opened from `path`;
// a library that lacks one of them is refused with a message naming it.
GhostscriptLoad BindGhostscriptLibrary(std::unique_ptr<OpenedLibrary> library,
                                       const std::string& path);
