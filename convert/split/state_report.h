// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// The PostScript an instance of a split conversion runs between the job's
// pages to say what state the pages before left behind, so that the state
// in which one instance takes the job up can be compared with the state in
// which another put it down. Every line such a program prints starts with
// `tag`, which the job never sees.

// Prints "TAG STATE PAGEPROCS\n": a digest of everything a later page
// could read (the operand and dictionary stacks and every dictionary and
// array they reach, the local fonts and resources, the graphics state and
// the page device, the random seed and the interpreter's parameters), and
// a digest of the page device's BeginPage and EndPage procedures alone.
// Prints "TAG failed\n" when the state cannot be read. Leaves nothing
// behind but spent memory.
std::string StateReportProgram(std::string_view tag);

// Makes the current font one that prints "TAG inherited\n" whenever a
// glyph of it, or of a font made from it, is drawn or measured: a page that
// takes up the font the page before it chose, rather than choosing its own,
// gives itself away.
std::string InheritedFontTrap(std::string_view tag);
