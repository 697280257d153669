// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "text/ini_text.h"

// One read of a settings file, queried by the profile-file rules. A missing
// or unreadable file reads as empty, so every key gives its default. A file
// saved as UTF-16 or with a UTF-8 byte order mark (see DecodeFileText) is
// read as its text, and written back in the same form.
class ProfileSnapshot {
public:
    static ProfileSnapshot Load(const std::string& path);

    // The value read into a buffer of `bufferSize` characters, or
    // `fallback` when the key is missing (present but empty reads as empty).
    std::string GetString(const std::string& section, const std::string& key,
                          const std::string& fallback, std::size_t bufferSize) const;
    // The value as an integer, or `fallback` when the key is missing or
    // holds no number.
    int32_t GetInt(const std::string& section, const std::string& key, int32_t fallback) const;

private:
    explicit ProfileSnapshot(IniText text) : m_text(std::move(text)) {}

    IniText m_text;
};

struct ProfileEntry {
    std::string key;
    std::string value;
};

// Sets the keys, in order, in one section of the file (creating file and
// section when missing) and leaves every other line as it was. The file is
// replaced as a whole, under a lock, so concurrent writers follow one
// another and a reader never sees half a file. False when it failed.
bool WriteProfileEntries(const std::string& path, const std::string& section,
                         const std::vector<ProfileEntry>& entries);
