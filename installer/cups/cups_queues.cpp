// SPDX-License-Identifier: AGPL-3.0-or-later
#include "installer/cups/cups_queues.h"

#include <cups/cups.h>

#include "printer/authenticating_policy.h"
#include "printer/queue_uri.h"

namespace {

// Turns each operation on a queue or class into a request to the scheduler, and its outcome into
// an optional error text. Most requests start in NewRequest, get the attributes of their
// operation, and end in Send, which uses them up; the job count goes through cupsGetJobs2 instead.
// Functions that treat a missing queue apart read cupsLastError, which tells of the latest
// request, so no other request may come between.
ipp_t* NewRequest(ipp_op_t operation, const std::string& name, bool isClass) {
    ipp_t* request = ippNewRequest(operation);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 QueueUri(name, isClass).c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    return request;
}

// Sends the request (which it frees), with the file when one is given, and
// keeps the answer in `answer` when asked for.
CupsError Send(const SchedulerConnection& cups, ipp_t* request, const char* file = nullptr,
               ipp_t** answer = nullptr) {
    ipp_t* response = cupsDoFileRequest(cups.get(), request, "/admin/", file);
    if (answer != nullptr)
        *answer = response;
    else
        ippDelete(response);
    // Success has a range of IPP status codes, of which this is the last; an answer that merely
    // notes ignored attributes is therefore no error.
    if (cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE) return std::nullopt;
    return std::string(cupsLastErrorString());
}

// The queue's attributes of those named, in `answer`, which the caller
// frees.
CupsError GetAttributes(const SchedulerConnection& cups, const std::string& name, bool isClass,
                        const std::vector<const char*>& wanted, ipp_t*& answer) {
    ipp_t* request = NewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, name, isClass);
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  static_cast<int>(wanted.size()), nullptr, wanted.data());
    // The answer is stored on failure too and may then be null, which ippDelete ignores, so
    // callers free it on both paths.
    return Send(cups, request, nullptr, &answer);
}

}  // namespace

std::optional<SchedulerConnection> SchedulerConnection::Open(std::string& error) {
    // The 1 asks for a blocking connection, and 30000 is how many milliseconds the attempt may
    // take before it counts as failed.
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                30000, nullptr);
    if (http == nullptr) {
        error = cupsLastErrorString();
        return std::nullopt;
    }
    return SchedulerConnection(http);
}

bool SchedulerConnectionKind::Close(Handle http) {
    httpClose(http);
    return true;
}

CupsError QueryQueue(const SchedulerConnection& cups, const std::string& name, QueueInfo& info) {
    ipp_t* answer = nullptr;
    // Asked as for a queue although the name may belong to a class; the printer-type in the answer
    // tells which it is.
    CupsError error = GetAttributes(cups, name, false, {"printer-type", "member-names"}, answer);
    // Cleared before the outcome is looked at, so a failed or not-found query never leaves the
    // caller's earlier values standing. Not found is an answer here: the error is dropped and
    // exists stays false.
    info = {};
    const bool notFound = error && cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND;
    if (notFound) error.reset();
    if (!error && !notFound && answer != nullptr) {
        info.exists = true;
        if (ipp_attribute_t* type = ippFindAttribute(answer, "printer-type", IPP_TAG_ENUM))
            info.isClass = (ippGetInteger(type, 0) & CUPS_PRINTER_CLASS) != 0;
        // Without this attribute the member list stays empty, and code that walks it handles the
        // queue alone.
        if (ipp_attribute_t* members = ippFindAttribute(answer, "member-names", IPP_TAG_NAME)) {
            for (int i = 0; i < ippGetCount(members); ++i)
                info.members.push_back(ippGetString(members, i, nullptr));
        }
    }
    ippDelete(answer);
    return error;
}

CupsError AddQueue(const SchedulerConnection& cups, const std::string& name,
                   const std::string& deviceUri, const std::string& ppdPath) {
    // The operation creates the queue or modifies the one of that name, so adding an existing
    // queue is no error in itself.
    ipp_t* request = NewRequest(IPP_OP_CUPS_ADD_MODIFY_PRINTER, name, false);
    ippAddString(request, IPP_TAG_PRINTER, IPP_TAG_URI, "device-uri", nullptr, deviceUri.c_str());
    ippAddString(request, IPP_TAG_PRINTER, IPP_TAG_TEXT, "printer-info", nullptr, "Scrivanto");
    ippAddBoolean(request, IPP_TAG_PRINTER, "printer-is-shared", 0);
    ippAddString(request, IPP_TAG_PRINTER, IPP_TAG_NAME, "printer-error-policy", nullptr,
                 "abort-job");
    return Send(cups, request, ppdPath.c_str());
}

CupsError AddClass(const SchedulerConnection& cups, const std::string& name,
                   const std::vector<std::string>& members) {
    ipp_t* request = NewRequest(IPP_OP_CUPS_ADD_MODIFY_CLASS, name, true);
    std::vector<std::string> uris;
    for (const std::string& member : members) uris.push_back(QueueUri(member, false));
    // These are pointers into the strings of uris, so they are collected only once that vector is
    // complete; a push_back after this could move the strings. Both vectors must outlive the
    // ippAddStrings call.
    std::vector<const char*> values;
    for (const std::string& uri : uris) values.push_back(uri.c_str());
    ippAddStrings(request, IPP_TAG_PRINTER, IPP_TAG_URI, "member-uris",
                  static_cast<int>(values.size()), nullptr, values.data());
    ippAddString(request, IPP_TAG_PRINTER, IPP_TAG_TEXT, "printer-info", nullptr, "Scrivanto");
    ippAddBoolean(request, IPP_TAG_PRINTER, "printer-is-shared", 0);
    return Send(cups, request);
}

CupsError EnableQueue(const SchedulerConnection& cups, const std::string& name, bool isClass) {
    // Resuming lets the queue process its jobs; whether it takes new ones is a separate state,
    // which AcceptJobs sets.
    return Send(cups, NewRequest(IPP_OP_RESUME_PRINTER, name, isClass));
}

CupsError AcceptJobs(const SchedulerConnection& cups, const std::string& name, bool isClass) {
    return Send(cups, NewRequest(IPP_OP_CUPS_ACCEPT_JOBS, name, isClass));
}

CupsError DeleteQueue(const SchedulerConnection& cups, const std::string& name, bool isClass) {
    const ipp_op_t operation = isClass ? IPP_OP_CUPS_DELETE_CLASS : IPP_OP_CUPS_DELETE_PRINTER;
    CupsError error = Send(cups, NewRequest(operation, name, isClass));
    // The status is still that of the deletion just sent. Deleting twice thus succeeds both times,
    // while other refusals are passed on.
    if (error && cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND) return std::nullopt;
    return error;
}

CupsError CountUnfinishedJobs(const SchedulerConnection& cups, const std::string& name,
                              int& count) {
    cups_job_t* jobs = nullptr;
    // The 0 asks for the jobs of all users, not just those of the account running this.
    count = cupsGetJobs2(cups.get(), &jobs, name.c_str(), 0, CUPS_WHICHJOBS_ACTIVE);
    cupsFreeJobs(count, jobs);
    if (count >= 0) return std::nullopt;
    // A failed call gives a negative count, which is not passed on: the caller gets 0 along with
    // the error, so 0 means no jobs only when no error came back.
    count = 0;
    return std::string(cupsLastErrorString());
}

// The queue or class must exist already, because its supported policies are read first and a
// missing one ends in an error there.
CupsError RequireAuthentication(const SchedulerConnection& cups, const std::string& name,
                                bool isClass) {
    ipp_t* answer = nullptr;
    if (CupsError error =
            GetAttributes(cups, name, isClass, {"printer-op-policy-supported"}, answer)) {
        ippDelete(answer);
        return error;
    }
    std::string offered;
    bool found = false;
    if (ipp_attribute_t* policies =
            ippFindAttribute(answer, "printer-op-policy-supported", IPP_TAG_NAME)) {
        for (int i = 0; i < ippGetCount(policies); ++i) {
            const std::string policy = ippGetString(policies, i, nullptr);
            found = found || policy == kAuthenticatingPolicy;
            // The list is kept for the error text: policies named default and other give "default,
            // other".
            offered += (offered.empty() ? "" : ", ") + policy;
        }
    }
    ippDelete(answer);
    // Decided before the modifying request is sent, so a scheduler without the policy leaves the
    // queue as it was. An answer that lacks the attribute counts as offering no policy and ends
    // here as well.
    if (!found) {
        const std::string wanted = std::string("\"") + kAuthenticatingPolicy + "\"";
        return "the scheduler has no policy " + wanted + " (only " + offered +
               "), so it cannot prove who prints and anyone could print under another "
               "user's name; add CUPS's stock policy " +
               wanted + " to cupsd.conf";
    }
    // The same operations that create a queue or class also change one. Only the policy is sent,
    // so the device, the PPD or the members need not be given again.
    const ipp_op_t operation =
        isClass ? IPP_OP_CUPS_ADD_MODIFY_CLASS : IPP_OP_CUPS_ADD_MODIFY_PRINTER;
    ipp_t* request = NewRequest(operation, name, isClass);
    ippAddString(request, IPP_TAG_PRINTER, IPP_TAG_NAME, "printer-op-policy", nullptr,
                 kAuthenticatingPolicy);
    return Send(cups, request);
}
