// SPDX-License-Identifier: AGPL-3.0-or-later
// A signal handler can do almost nothing safely, and a job looping inside
// Ghostscript never returns to code that could check a flag. So the handler
// only writes the signal to a pipe; a watcher thread, blocked on that pipe,
// removes the registered paths with ordinary calls and ends the process.
#include "platform/cancel_cleanup.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace {

constexpr int kCancellingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

struct Registry {
    std::mutex mutex;
    std::map<long, std::pair<std::string, CleanupKind>> paths;
    long nextId = 0;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

int g_signalPipe[2] = {-1, -1};

void OnCancellingSignal(int signal) {
    const char byte = static_cast<char>(signal);
    // Nothing to do if the pipe is full: a cancel is already under way.
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
}

void RemoveEverythingAndExit(int exitCode) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    // Newest first: what lies inside a folder goes before the folder.
    for (auto it = registry.paths.rbegin(); it != registry.paths.rend(); ++it) {
        const auto& [path, kind] = it->second;
        std::error_code ignored;
        if (kind == CleanupKind::File) {
            ::unlink(path.c_str());
        } else {
            // Ghostscript may still create a file in the folder meanwhile.
            for (int attempt = 0; attempt < 3 && std::filesystem::exists(path, ignored); ++attempt)
                std::filesystem::remove_all(path, ignored);
        }
    }
    ::_exit(exitCode);
}

}  // namespace

CancelCleanupEntry::CancelCleanupEntry(const std::string& path, CleanupKind kind) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    m_id = registry.nextId++;
    registry.paths.emplace(m_id, std::make_pair(path, kind));
}

CancelCleanupEntry::~CancelCleanupEntry() {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    registry.paths.erase(m_id);
}

void RemoveRegisteredPathsOnCancel(int exitCode) {
    static std::once_flag once;
    std::call_once(once, [exitCode] {
        // The handler must never block, even when signals pile up.
        if (::pipe2(g_signalPipe, O_CLOEXEC) != 0 ||
            ::fcntl(g_signalPipe[1], F_SETFL, O_NONBLOCK) != 0)
            return;
        std::thread([exitCode] {
            char signal = 0;
            while (::read(g_signalPipe[0], &signal, 1) != 1) {
            }
            RemoveEverythingAndExit(exitCode);
        }).detach();
        struct sigaction action {};
        action.sa_handler = OnCancellingSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (const int signal : kCancellingSignals) ::sigaction(signal, &action, nullptr);
    });
}
