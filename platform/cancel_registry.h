// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

// Removes every path that a CancelCleanupEntry holds, newest first (so what
// lies inside a folder goes before the folder), and ends the process with
// `exitCode` without running destructors. Each platform calls it from the
// place where it learns of a cancel.
[[noreturn]] void RemoveRegisteredPathsAndExit(int exitCode);
