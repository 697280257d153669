// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>

// The text after "%%Title: " up to its line feed (without a carriage return
// before it); empty when the head holds no complete title line.
std::string ExtractTitle(const std::string& headText);

struct DefaultFileName {
    // The job's title as the PDF's document information carries it: a
    // PostScript string decoded, text that is not UTF-8 read as Latin-1.
    std::string documentTitle;
    // documentTitle without the characters a file name cannot hold, and
    // without blanks and dots at either end.
    std::string cleanedTitle;
    // cleanedTitle, with ".pdf" unless it already ends in ".pdf".
    std::string proposedName;
};

DefaultFileName MakeDefaultFileName(const std::string& title);

// True when the name ends in ".pdf", in any case.
bool HasPdfExtension(const std::string& name);

// The name the program gives a file in `folder` (which ends in the
// separator; empty when not known yet): `name`, numbered " (n)" before its
// extension when `number` is above 1, cut to the platform's limits for a
// name and a path. Only the part before the extension is cut, never inside a
// UTF-8 character and never to nothing, so the number and the extension
// always remain. Never a name Windows keeps for a device ("CON.pdf",
// "lpt1"): such a name gets a leading underscore on every platform, since
// files travel to Windows on shares and sticks.
std::string FitFileNameToFolder(const std::string& name, const std::string& folder, int number = 1);
