// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <windows.h>

#include <string>

// Runs of the setup program and its uninstaller under Wine, and what they
// leave on the system, for the tests of the silent and the interactive setup.
namespace kestrum::testing {

inline constexpr char kUninstallKey[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Scrivanto";
// Far longer than any program here takes; one that waits on a message box
// is ended after it instead of holding the suite.
inline constexpr DWORD kProgramMilliseconds = 180000;

std::string Expanded(const char* text);
// In the ANSI code page, as the narrow calls take it, unless another is named.
std::wstring Wide(const std::string& text, UINT codePage = CP_ACP);
bool FileExists(const std::string& path);
bool PrinterListed();

// This tree's setup program, beside the test program.
std::wstring SetupProgram();

struct ProgramRun {
    bool finished = false;
    DWORD exitCode = 0;
    std::string boxes;  // the texts of the message boxes it showed
};

// Runs a command line to its end, a few minutes at most; message boxes are
// answered and kept.
ProgramRun RunToEnd(std::wstring commandLine);

// The uninstaller run from a copy outside the install folder, which waits
// for the removal and gives its exit code; the uninstaller itself cannot (it
// hands over to a copy of itself and returns at once). `folder` ends in a
// backslash.
ProgramRun RunSilentUninstallerOf(const std::wstring& folder);

}  // namespace kestrum::testing
