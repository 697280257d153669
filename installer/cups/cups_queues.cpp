// SPDX-License-Identifier: AGPL-3.0-or-later
#include "installer/cups/cups_queues.h"

#include <cups/cups.h>

#include <utility>

namespace {

std::string QueueUri(const std::string& name, bool isClass) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                     isClass ? "/classes/%s" : "/printers/%s", name.c_str());
    return uri;
}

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
    if (cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE) return std::nullopt;
    return std::string(cupsLastErrorString());
}

}  // namespace

std::optional<SchedulerConnection> SchedulerConnection::Open(std::string& error) {
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                30000, nullptr);
    if (http == nullptr) {
        error = cupsLastErrorString();
        return std::nullopt;
    }
    return SchedulerConnection(http);
}

SchedulerConnection::SchedulerConnection(SchedulerConnection&& other) noexcept
    : m_http(std::exchange(other.m_http, nullptr)) {}

SchedulerConnection::~SchedulerConnection() {
    if (m_http != nullptr) httpClose(m_http);
}

CupsError QueryQueue(const SchedulerConnection& cups, const std::string& name, QueueInfo& info) {
    ipp_t* request = NewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, name, false);
    static const char* const kWanted[] = {"printer-type", "member-names"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr,
                  kWanted);
    ipp_t* answer = nullptr;
    CupsError error = Send(cups, request, nullptr, &answer);
    info = {};
    const bool notFound = error && cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND;
    if (notFound) error.reset();
    if (!error && !notFound && answer != nullptr) {
        info.exists = true;
        if (ipp_attribute_t* type = ippFindAttribute(answer, "printer-type", IPP_TAG_ENUM))
            info.isClass = (ippGetInteger(type, 0) & CUPS_PRINTER_CLASS) != 0;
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
    std::vector<const char*> values;
    for (const std::string& uri : uris) values.push_back(uri.c_str());
    ippAddStrings(request, IPP_TAG_PRINTER, IPP_TAG_URI, "member-uris",
                  static_cast<int>(values.size()), nullptr, values.data());
    ippAddString(request, IPP_TAG_PRINTER, IPP_TAG_TEXT, "printer-info", nullptr, "Scrivanto");
    ippAddBoolean(request, IPP_TAG_PRINTER, "printer-is-shared", 0);
    return Send(cups, request);
}

CupsError EnableQueue(const SchedulerConnection& cups, const std::string& name, bool isClass) {
    return Send(cups, NewRequest(IPP_OP_RESUME_PRINTER, name, isClass));
}

CupsError AcceptJobs(const SchedulerConnection& cups, const std::string& name, bool isClass) {
    return Send(cups, NewRequest(IPP_OP_CUPS_ACCEPT_JOBS, name, isClass));
}

CupsError DeleteQueue(const SchedulerConnection& cups, const std::string& name, bool isClass) {
    const ipp_op_t operation = isClass ? IPP_OP_CUPS_DELETE_CLASS : IPP_OP_CUPS_DELETE_PRINTER;
    CupsError error = Send(cups, NewRequest(operation, name, isClass));
    if (error && cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND) return std::nullopt;
    return error;
}
