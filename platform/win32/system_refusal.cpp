// SPDX-License-Identifier: AGPL-3.0-or-later
#include "platform/file_outcome.h"
#include "platform/wide_text.h"
#include "platform/win32/system_message.h"

// Wraps the thread's last error as UTF-8 text; call it before another system call replaces that
// error.
FileRefusal LastSystemRefusal() {
    return {Utf8FromWide(SystemMessage(GetLastError()))};
}
