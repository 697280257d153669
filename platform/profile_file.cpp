// SPDX-License-Identifier: AGPL-3.0-or-later
#include "platform/profile_file.h"

#include "platform/atomic_file.h"
#include "platform/file_system.h"
#include "text/file_text_encoding.h"

// Reads settings from a parsed copy of the file and writes them back by editing its current text.
// A snapshot keeps the text it loaded, so later writes show only after another Load. Writing
// starts from a fresh read instead, never from a snapshot.
ProfileSnapshot ProfileSnapshot::Load(const std::string& path) {
    return ProfileSnapshot(
        IniText(DecodeFileText(ReadWholeFile(path).value_or(std::string())).utf8));
}

std::string ProfileSnapshot::GetString(const std::string& section, const std::string& key,
                                       const std::string& fallback, std::size_t bufferSize) const {
    const auto raw = m_text.RawValue(section, key);
    // The fallback is cut to the buffer as well, so a default obeys the same size limit as a
    // stored value.
    return raw ? ProfileText(*raw, bufferSize) : CutToBuffer(fallback, bufferSize);
}

int32_t ProfileSnapshot::GetInt(const std::string& section, const std::string& key,
                                int32_t fallback) const {
    const auto raw = m_text.RawValue(section, key);
    return raw ? ProfileInteger(*raw, fallback) : fallback;
}

bool WriteProfileEntries(const std::string& path, const std::string& section,
                         const std::vector<ProfileEntry>& entries) {
    // Held until return, so reading, editing and replacing form one step; otherwise two writers
    // could start from the same text and one would undo the other's keys.
    const FileLock lock(path + ".lock");
    if (!lock.IsHeld()) return false;
    DecodedFileText current;
    if (PathExists(path)) {
        // Writing without what the file holds would drop the keys we keep.
        const auto content = ReadWholeFile(path);
        if (!content) return false;
        current = DecodeFileText(*content);
    }
    IniText text(current.utf8);
    for (const ProfileEntry& entry : entries)
        text.SetValue(section, entry.key, QuotedForReading(entry.value));
    return ReplaceFileContent(path, EncodeFileText(text.Content(), current.encoding));
}
