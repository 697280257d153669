// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

// The system calls MoveFileNoReplace tries in turn, each returning 0 or -1
// with errno set. Tests swap them to act as file systems that lack one.
struct NoReplaceMoveCalls {
    int (*renameNoReplace)(const char* from, const char* to);
    int (*hardLink)(const char* from, const char* to);
};

extern NoReplaceMoveCalls g_noReplaceMoveCalls;
