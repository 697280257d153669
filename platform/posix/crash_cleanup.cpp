// SPDX-License-Identifier: AGPL-3.0-or-later
// A crash leaves the process with a heap and locks in any state, so the
// handler uses system calls alone: no allocation, no standard library
// beyond what works on bytes in place. It runs on a stack of its own, so
// even a crash from an exhausted stack is cleaned up after.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/cancel_cleanup.h"
#include "platform/cancel_registry.h"
#include "platform/posix/file_io.h"
#include "platform/posix/unique_fd.h"

namespace {

struct CrashKind {
    int signal;
    const char* name;
};
constexpr CrashKind kCrashKinds[] = {
    {SIGSEGV, "invalid memory access"}, {SIGBUS, "bus error"}, {SIGILL, "illegal instruction"},
    {SIGFPE, "arithmetic fault"},       {SIGABRT, "aborted"},
};

int g_exitCode = 1;
char g_heading[512] = {};
alignas(16) char g_handlerStack[64 * 1024];

// Folders deeper than this are left whole: Ghostscript keeps its files flat.
constexpr int kDeepestFolder = 8;

void WriteText(const char* text) {
    WriteAll(STDERR_FILENO, text);
}

// Empties the folder `name` below `parent` (never following a link),
// reading its entries with the raw system call.
void EmptyFolder(int parent, const char* name, int depth) {
    const UniqueFd owned(::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!owned) return;
    const int folder = owned.Get();
    alignas(8) char entries[2048];
    for (;;) {
        const long length = ::syscall(SYS_getdents64, folder, entries, sizeof entries);
        if (length <= 0) break;
        for (long at = 0; at < length;) {
            const auto* entry = reinterpret_cast<const dirent64*>(entries + at);
            at += entry->d_reclen;
            const char* child = entry->d_name;
            if (std::strcmp(child, ".") == 0 || std::strcmp(child, "..") == 0) continue;
            if (::unlinkat(folder, child, 0) == 0 || errno != EISDIR || depth >= kDeepestFolder)
                continue;
            EmptyFolder(folder, child, depth + 1);
            ::unlinkat(folder, child, AT_REMOVEDIR);
        }
    }
}

void RemoveAfterCrash(const char* path, CleanupKind kind) {
    if (kind == CleanupKind::File) {
        ::unlink(path);
        return;
    }
    EmptyFolder(AT_FDCWD, path, 0);
    ::rmdir(path);
}

void OnCrash(int signal) {
    ForEachPathAfterCrash(RemoveAfterCrash);
    WriteText(g_heading);
    WriteText(CrashReason());
    for (const CrashKind& kind : kCrashKinds) {
        if (kind.signal != signal) continue;
        WriteText(" (");
        WriteText(kind.name);
        WriteText(")");
    }
    WriteText(".\n");
    ::_exit(g_exitCode);
}

}  // namespace

void RemoveRegisteredPathsOnCrash(int exitCode, const std::string& heading) {
    static std::once_flag once;
    std::call_once(once, [&] {
        g_exitCode = exitCode;
        heading.copy(g_heading, sizeof g_heading - 1);
        stack_t stack{};
        stack.ss_sp = g_handlerStack;
        stack.ss_size = sizeof g_handlerStack;
        ::sigaltstack(&stack, nullptr);
        struct sigaction action {};
        action.sa_handler = OnCrash;
        sigfillset(&action.sa_mask);
        // A second crash inside the handler ends the process the usual way.
        action.sa_flags = SA_ONSTACK | SA_RESETHAND;
        for (const CrashKind& kind : kCrashKinds) ::sigaction(kind.signal, &action, nullptr);
    });
}
