// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

// The caption of the program's own windows and message boxes, whatever the
// executable is called.
inline constexpr const char* kProductName = "Scrivanto";
