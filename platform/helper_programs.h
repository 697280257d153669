// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>

// The path of a program that only Scrivanto starts, never a person
// (`scrivanto-dialogs`, `scrivanto-notify`). Installed, those lie in the
// helper folder (libexec/scrivanto) outside the user's PATH; in a build tree
// they lie beside the running program, which is where a helper folder that
// does not exist leads.
std::string HelperProgramPath(const std::string& name);
