// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// Decodes UTF-8; a byte that does not start a valid sequence is read as
// Windows-1252 (Latin-1 with printable characters in 0x80-0x9F), so text in
// another encoding or cut inside a character still comes through readable.
std::vector<char32_t> DecodeUtf8(const std::string& text);

// The same text as valid UTF-8: what DecodeUtf8 reads, encoded again. Every
// place that shows a job's text uses this one reading.
std::string ReadableUtf8(const std::string& text);
