// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "platform/cancel_cleanup.h"

// Removes every path that a CancelCleanupEntry holds, newest first (so what
// lies inside a folder goes before the folder), and ends the process with
// `exitCode` without running destructors. Each platform calls it from the
// place where it learns of a cancel.
[[noreturn]] void RemoveRegisteredPathsAndExit(int exitCode);

// For a crash handler: hands every registered path to `remove`, touching no
// lock and no allocator, since the crash may have left either broken.
void ForEachPathAfterCrash(void (*remove)(const char* path, CleanupKind kind));

// The text that blames the crash on its culprit, without a full stop.
const char* CrashReason();
