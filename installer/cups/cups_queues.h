// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/unique_handle.h"

typedef struct _http_s http_t;

// A connection to a CUPS scheduler; httpClose returns nothing.
struct SchedulerConnectionKind {
    using Handle = http_t*;
    static constexpr Handle Invalid() { return nullptr; }
    static bool Close(Handle http);
};

// One connection to the CUPS scheduler that CUPS_SERVER (or the client
// configuration) names, closed when the object ends.
class SchedulerConnection {
public:
    // Nothing (and the reason in `error`) when the scheduler does not answer.
    static std::optional<SchedulerConnection> Open(std::string& error);

    http_t* get() const { return m_http.Get(); }

private:
    explicit SchedulerConnection(http_t* http) : m_http(http) {}
    UniqueHandle<SchedulerConnectionKind> m_http;
};

// What the scheduler knows of a queue or class by that name.
struct QueueInfo {
    bool exists = false;
    bool isClass = false;
    std::vector<std::string> members;  // of a class
};

// Every request returns nothing on success and CUPS's own error text
// otherwise.
using CupsError = std::optional<std::string>;

CupsError QueryQueue(const SchedulerConnection& cups, const std::string& name, QueueInfo& info);
// A queue on the backend `deviceUri` with the PPD, for this computer only;
// a failing job is aborted without stopping the queue.
CupsError AddQueue(const SchedulerConnection& cups, const std::string& name,
                   const std::string& deviceUri, const std::string& ppdPath);
CupsError AddClass(const SchedulerConnection& cups, const std::string& name,
                   const std::vector<std::string>& members);
// Gives the queue the policy under which the scheduler authenticates whoever
// creates a job there, so the job's user name is the account that printed;
// fails when the scheduler has no such policy.
CupsError RequireAuthentication(const SchedulerConnection& cups, const std::string& name,
                                bool isClass);
CupsError EnableQueue(const SchedulerConnection& cups, const std::string& name, bool isClass);
CupsError AcceptJobs(const SchedulerConnection& cups, const std::string& name, bool isClass);
// Deleting what is not there succeeds.
CupsError DeleteQueue(const SchedulerConnection& cups, const std::string& name, bool isClass);
// How many jobs sent to the queue or class have not ended yet (held ones
// among them), in `count`.
CupsError CountUnfinishedJobs(const SchedulerConnection& cups, const std::string& name, int& count);
