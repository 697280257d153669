// SPDX-License-Identifier: AGPL-3.0-or-later
#include "platform/program_arguments.h"

#include <windows.h>
// After windows.h, which they need.
#include <shellapi.h>

#include "platform/wide_text.h"
#include "platform/win32/unique_handles.h"

// main's argv is in the ANSI code page, which cannot spell every file name;
// the wide command line can.
std::vector<std::string> ProgramArguments(int argc, char** argv) {
    int count = 0;
    wchar_t** const wide = CommandLineToArgvW(GetCommandLineW(), &count);
    const UniqueLocalMemory memory(wide);
    if (!wide) return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) arguments.push_back(Utf8FromWide(wide[i]));
    return arguments;
}
