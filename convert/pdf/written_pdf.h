// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/file_system_ops.h"

// True when `tail`, the end of a file, holds a PDF trailer's end mark
// ("%%EOF") followed by nothing but white space.
bool EndsWithPdfTrailer(std::string_view tail);

// Why the file Ghostscript finished cannot count as a PDF: it is not safely
// on disk, or it stops before its trailer (a full disk cuts it off while
// Ghostscript still reports success), with the system's reason where it
// gave one. Nothing when it is complete.
std::optional<std::string> WhyPdfIsIncomplete(FileSystemOps& files, const std::string& path);
