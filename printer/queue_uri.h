// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <cups/cups.h>

#include <string>

// The scheduler's address of a queue or class, as its requests name it.
inline std::string QueueUri(const std::string& name, bool isClass) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                     isClass ? "/classes/%s" : "/printers/%s", name.c_str());
    return uri;
}
