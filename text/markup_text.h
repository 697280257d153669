// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>

// `text` as the character data of XML or notification markup: &, < and >
// as their entities, so it is read as text and never as markup.
std::string EscapeMarkup(const std::string& text);
