// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// A file that one thread writes a job into while another reads it back,
// each at offsets of its own, so neither moves the other's place. Only the
// user may open it; it goes with its folder, on Windows also when the
// process dies.
class SpoolFile {
public:
    // A new file in `folder` (which ends in the separator); nothing when the
    // folder refuses it.
    static std::unique_ptr<SpoolFile> Create(const std::string& folder);
    virtual ~SpoolFile() = default;

    // False when the file system did not take all of it (a full disk).
    virtual bool WriteAt(std::uint64_t offset, const char* data, std::size_t size) = 0;
    // Up to `size` bytes from `offset`; negative on a read error.
    virtual long ReadAt(std::uint64_t offset, char* buffer, std::size_t size) = 0;
    // What the file's volume still takes from this user, in bytes; the
    // largest value when the system does not say.
    virtual std::uint64_t RoomLeft() = 0;
    // Drops everything past `size` and gives its space back.
    virtual void Shrink(std::uint64_t size) = 0;
};
