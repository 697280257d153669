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

}  // namespace tavrolmon
