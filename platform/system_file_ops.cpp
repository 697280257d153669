// SPDX-License-Identifier: AGPL-3.0-or-later
#include "platform/file_system.h"
#include "platform/file_system_ops.h"

namespace {

// Passes each call of the interface on to a free file function and hands its result back
// unchanged. The class keeps no state of its own, so one object can serve every caller.
class SystemFiles : public FileSystemOps {
public:
    FileResult<std::string> CreateUniqueFile(const std::string& folder, const std::string& prefix,
                                             const std::string& suffix) override {
        // The leading :: picks the free function; without it the member's own name would be found
        // first and the call would recurse endlessly.
        return ::CreateUniqueFile(folder, prefix, suffix);
    }
    FileOutcome WriteContents(const std::string& path, const std::string& data) override {
        return WriteFileContents(path, data);
    }
    FileOutcome FlushToDisk(const std::string& path) override { return FlushFileToDisk(path); }
    FileResult<std::string> ReadTail(const std::string& path, std::size_t bytes) override {
        return ReadFileTail(path, bytes);
    }
    FileOutcome Replace(const std::string& from, const std::string& to) override {
        return ReplaceFile(from, to);
    }
    FileOutcome MoveNoReplace(const std::string& from, const std::string& to) override {
        return MoveFileNoReplace(from, to);
    }
    bool Exists(const std::string& path) override { return PathExists(path); }
    void Remove(const std::string& path) override { RemoveFile(path); }
};

}  // namespace

FileSystemOps& SystemFileOps() {
    // Built on the first call; callers share it by reference and must not delete it.
    static SystemFiles files;
    return files;
}
