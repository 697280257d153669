// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>

namespace tavrolmon {

// One argument as Windows programs split their command line
// (CommandLineToArgvW and the C runtime): always quoted, with backslashes
// doubled only where they precede a quote, so that any text, quotes and
// spaces included, comes back as exactly one argument.
std::u16string QuoteArgument(const std::u16string& argument);

// The command line that starts the port's program for one job: the program,
// then "--title" and the document name when there is one. A job without a
// name lets the program take the title from the job itself.
std::u16string JobCommandLine(const std::u16string& program, const std::u16string& documentName);

// True when Windows would hand the program to cmd.exe (a ".bat" or ".cmd"
// file, in any case, also behind the trailing dots and blanks the system
// drops). cmd.exe reads its command line by rules of its own, where quotes
// do not protect "&", "|" or "%": a document name, which any user or web page
// chooses, would run commands there. Such a Command is refused rather than
// given the name some other way, since the batch file would meet the same
// rules again the moment it passed the name on.
bool IsBatchFile(const std::u16string& program);

}  // namespace tavrolmon
