// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>

// The text after "%%Title: " up to its line feed (without a carriage return
// before it); empty when the head holds no complete title line.
std::string ExtractTitle(const std::string& headText);

struct DefaultFileName {
    std::string cleanedTitle;  // the title without the characters a file name cannot hold
    std::string proposedName;  // cleanedTitle, with ".pdf" unless it already ends in "pdf"
};

DefaultFileName MakeDefaultFileName(const std::string& title);

// The longest path, in bytes and terminating zero included, the program
// proposes or accepts: the platform's classic path buffer.
inline constexpr std::size_t kMaxPathBuffer = 260;
// The longest single file name, in bytes, the file systems in use accept.
inline constexpr std::size_t kMaxNameLength = 255;

// Shortens a proposed name so that folder + name fits kMaxPathBuffer and the
// name fits kMaxNameLength; cuts
// the title part (never inside a UTF-8 character) and keeps the extension.
std::string FitFileNameToFolder(const std::string& proposedName, const std::string& folder);
