// SPDX-License-Identifier: AGPL-3.0-or-later
#include "user_token.h"

#include <wtsapi32.h>

namespace tavrolmon {

namespace {

// Session 0 holds services only; an interactive user is never there.
bool RunsInServiceSession() {
    DWORD session = 0;
    return ProcessIdToSessionId(GetCurrentProcessId(), &session) && session == 0;
}

}  // namespace

UniqueKernelHandle PrintingUserToken() {
    HANDLE impersonation = nullptr;
    // TRUE opens the token with the process's own rights, as the impersonated user may lack the
    // right to open it.
    if (OpenThreadToken(GetCurrentThread(), TOKEN_DUPLICATE | TOKEN_QUERY, TRUE, &impersonation)) {
        const UniqueKernelHandle thread(impersonation);
        HANDLE primary = nullptr;
        // A thread carries an impersonation token, while CreateProcessAsUserW needs a primary one.
        if (DuplicateTokenEx(thread.Get(), TOKEN_ALL_ACCESS, nullptr, SecurityImpersonation,
                             TokenPrimary, &primary)) {
            return UniqueKernelHandle(primary);
        }
        return UniqueKernelHandle();
    }
    // Outside session 0 an empty token is the normal answer: CreateJobProcess then starts the
    // program as the current user.
    if (!RunsInServiceSession()) return UniqueKernelHandle();
    HANDLE console = nullptr;
    if (WTSQueryUserToken(WTSGetActiveConsoleSessionId(), &console))
        return UniqueKernelHandle(console);
    return UniqueKernelHandle();
}

}  // namespace tavrolmon
