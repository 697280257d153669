// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <dirent.h>
#include <dlfcn.h>

#include "platform/unique_handle.h"

// A library dlopen mapped; dlclose returns zero when it succeeded.
struct SharedObjectKind {
    using Handle = void*;
    static constexpr Handle Invalid() { return nullptr; }
    static bool Close(Handle library) { return ::dlclose(library) == 0; }
};
using UniqueSharedObject = UniqueHandle<SharedObjectKind>;

// A folder listing opendir started.
struct FolderListingKind {
    using Handle = DIR*;
    static constexpr Handle Invalid() { return nullptr; }
    static bool Close(Handle listing) { return ::closedir(listing) == 0; }
};
using UniqueFolderListing = UniqueHandle<FolderListingKind>;
