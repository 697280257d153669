// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_system_ops.h"

enum class FileCall { CreateUnique, WriteContents, FlushToDisk, ReadTail, Replace, MoveNoReplace };

// The system's file system, except for the calls a test makes refuse, each
// with the system's own text for the error a real fault gives: a full disk,
// a folder that vanished or a refused rename, without root and without a
// small disk. Ghostscript writes through the system itself, so the files
// are real ones in the test's folder.
class FaultyFileOps : public FileSystemOps {
public:
    // Refuses the calls of `call` whose (first) path contains `pathPart`.
    void Refuse(FileCall call, int error, std::string pathPart = {}) {
        m_rules.push_back({call, error, std::move(pathPart)});
    }

    FileResult<std::string> CreateUniqueFile(const std::string& folder, const std::string& prefix,
                                             const std::string& suffix) override {
        if (auto refusal = RefusalFor(FileCall::CreateUnique, folder + prefix)) return *refusal;
        return SystemFileOps().CreateUniqueFile(folder, prefix, suffix);
    }
    FileOutcome WriteContents(const std::string& path, const std::string& data) override {
        if (auto refusal = RefusalFor(FileCall::WriteContents, path)) return *refusal;
        return SystemFileOps().WriteContents(path, data);
    }
    FileOutcome FlushToDisk(const std::string& path) override {
        if (auto refusal = RefusalFor(FileCall::FlushToDisk, path)) return *refusal;
        return SystemFileOps().FlushToDisk(path);
    }
    FileResult<std::string> ReadTail(const std::string& path, std::size_t bytes) override {
        if (auto refusal = RefusalFor(FileCall::ReadTail, path)) return *refusal;
        return SystemFileOps().ReadTail(path, bytes);
    }
    FileOutcome Replace(const std::string& from, const std::string& to) override {
        if (auto refusal = RefusalFor(FileCall::Replace, from)) return *refusal;
        return SystemFileOps().Replace(from, to);
    }
    FileOutcome MoveNoReplace(const std::string& from, const std::string& to) override {
        if (auto refusal = RefusalFor(FileCall::MoveNoReplace, from)) return *refusal;
        return SystemFileOps().MoveNoReplace(from, to);
    }
    bool Exists(const std::string& path) override { return SystemFileOps().Exists(path); }
    void Remove(const std::string& path) override { SystemFileOps().Remove(path); }

private:
    struct Rule {
        FileCall call;
        int error;
        std::string pathPart;
    };

    std::optional<FileRefusal> RefusalFor(FileCall call, const std::string& path) const {
        for (const Rule& rule : m_rules)
            if (rule.call == call && path.find(rule.pathPart) != std::string::npos)
                return FileRefusal{std::strerror(rule.error)};
        return std::nullopt;
    }

    std::vector<Rule> m_rules;
};
