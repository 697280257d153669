// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <windows.h>

#include <string>
#include <vector>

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
std::string Utf8(const std::wstring& text);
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

// This tree's setup, silently; `options` starts with a space.
ProgramRun RunSilentSetup(const std::string& options = "");
// Silently into `folder` (no backslash at its end): /D must come last and
// unquoted.
ProgramRun RunSilentSetupInto(const std::wstring& folder);
inline ProgramRun RunSilentSetupInto(const std::string& folder) {
    return RunSilentSetupInto(Wide(folder));
}

// The log that setups and uninstallers append to, and its text in UTF-8.
std::string SetupLog();
std::string SetupLogText();

// The names the setup recorded in `listPath` under `folder` ("DriverFiles\\",
// "" for all), without it and without their identities.
std::vector<std::string> RecordedFilesUnder(const std::wstring& listPath,
                                            const std::string& folder);

// A file's or folder's DACL in SDDL, as the security API reads it back.
std::string DaclText(const std::wstring& path);

bool IsReparsePoint(const std::wstring& path);
// Puts a symbolic link to `target` at `link`, as a user who can write in the
// install folder may; `flags` as CreateSymbolicLinkW takes them. Wine makes
// no link of CreateSymbolicLinkW and no junction, so there the host's own
// `ln` makes it: Wine shows a host's link to a folder as a reparse point and
// one to a file as a plain file.
bool PlantLink(const std::wstring& link, const std::wstring& target, DWORD flags);

// The uninstaller run from a copy outside the install folder, which waits
// for the removal and gives its exit code; the uninstaller itself cannot (it
// hands over to a copy of itself and returns at once). `folder` ends in a
// backslash.
ProgramRun RunSilentUninstallerOf(const std::wstring& folder);

}  // namespace kestrum::testing
