// SPDX-License-Identifier: AGPL-3.0-or-later
#include "printer/application/request_guard.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "printer/application/user_proof.h"

namespace {

// What an operation asks for, which decides who may ask it.
enum class Kind {
    Open,      // the printer's description, for anyone who reaches it
    NewJob,    // creates a job for the proven user
    OwnJob,    // one existing job, its user's or root's
    OwnJobs,   // the jobs of the proven user
    OwnState,  // subscriptions and notifications, under the proven name
};

struct Operation {
    ipp_op_t operation;
    Kind kind;
};

// Every operation not listed here administers the printer or the system.
constexpr Operation kOperations[] = {
    {IPP_OP_GET_PRINTER_ATTRIBUTES, Kind::Open},
    {IPP_OP_GET_PRINTER_SUPPORTED_VALUES, Kind::Open},
    {IPP_OP_GET_PRINTERS, Kind::Open},
    {IPP_OP_GET_SYSTEM_ATTRIBUTES, Kind::Open},
    {IPP_OP_IDENTIFY_PRINTER, Kind::Open},
    {IPP_OP_PRINT_JOB, Kind::NewJob},
    {IPP_OP_PRINT_URI, Kind::NewJob},
    {IPP_OP_VALIDATE_JOB, Kind::NewJob},
    {IPP_OP_CREATE_JOB, Kind::NewJob},
    {IPP_OP_SEND_DOCUMENT, Kind::OwnJob},
    {IPP_OP_SEND_URI, Kind::OwnJob},
    {IPP_OP_CANCEL_JOB, Kind::OwnJob},
    {IPP_OP_GET_JOB_ATTRIBUTES, Kind::OwnJob},
    {IPP_OP_HOLD_JOB, Kind::OwnJob},
    {IPP_OP_RELEASE_JOB, Kind::OwnJob},
    {IPP_OP_CLOSE_JOB, Kind::OwnJob},
    {IPP_OP_SET_JOB_ATTRIBUTES, Kind::OwnJob},
    {IPP_OP_GET_JOBS, Kind::OwnJobs},
    {IPP_OP_CANCEL_MY_JOBS, Kind::OwnJobs},
    {IPP_OP_CREATE_PRINTER_SUBSCRIPTIONS, Kind::OwnState},
    {IPP_OP_CREATE_JOB_SUBSCRIPTIONS, Kind::OwnState},
    {IPP_OP_GET_SUBSCRIPTION_ATTRIBUTES, Kind::OwnState},
    {IPP_OP_GET_SUBSCRIPTIONS, Kind::OwnState},
    {IPP_OP_RENEW_SUBSCRIPTION, Kind::OwnState},
    {IPP_OP_CANCEL_SUBSCRIPTION, Kind::OwnState},
    {IPP_OP_GET_NOTIFICATIONS, Kind::OwnState},
};

std::optional<Kind> KindOf(ipp_op_t operation) {
    const auto found =
        std::find_if(std::begin(kOperations), std::end(kOperations),
                     [&](const Operation& known) { return known.operation == operation; });
    if (found == std::end(kOperations)) return std::nullopt;
    return found->kind;
}

ipp_status_t StatusOf(UserProof::Refusal refusal) {
    return refusal == UserProof::Refusal::Unproven ? IPP_STATUS_ERROR_NOT_AUTHENTICATED
                                                   : IPP_STATUS_ERROR_FORBIDDEN;
}

std::string ClaimedName(ipp_t* request) {
    ipp_attribute_t* claimed = ippFindAttribute(request, "requesting-user-name", IPP_TAG_NAME);
    const char* name = claimed != nullptr ? ippGetString(claimed, 0, nullptr) : nullptr;
    return name != nullptr ? name : "";
}

Verdict Refused(ipp_status_t status, const std::string& message) {
    return {Refusal{status, message}, {}, false, false};
}

// The operation attributes the verdict replaces.
bool Replaced(ipp_attribute_t* attribute, const Verdict& verdict) {
    if (ippGetGroupTag(attribute) != IPP_TAG_OPERATION) return false;
    const char* name = ippGetName(attribute);
    return std::strcmp(name, "requesting-user-name") == 0 ||
           (verdict.ownJobsOnly && std::strcmp(name, "my-jobs") == 0);
}

void AddVerdict(ipp_t* request, const Verdict& verdict) {
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 verdict.user.c_str());
    if (verdict.ownJobsOnly) ippAddBoolean(request, IPP_TAG_OPERATION, "my-jobs", 1);
}

// The job the request names by "job-id" or "job-uri"; 0 for none.
int NamedJobId(ipp_t* request) {
    if (ipp_attribute_t* id = ippFindAttribute(request, "job-id", IPP_TAG_INTEGER))
        return ippGetInteger(id, 0);
    if (ipp_attribute_t* uri = ippFindAttribute(request, "job-uri", IPP_TAG_URI)) {
        const char* text = ippGetString(uri, 0, nullptr);
        const char* slash = text != nullptr ? std::strrchr(text, '/') : nullptr;
        if (slash != nullptr) return std::atoi(slash + 1);
    }
    return 0;
}

}  // namespace

Verdict CheckRequest(const RequestGuard& guard, ipp_t* request, std::optional<uid_t> peer) {
    const auto kind = KindOf(ippGetOperation(request));
    if (kind == Kind::Open) return {};
    // The administrator: everything but printing, which makes no PDF for root.
    if (peer == 0u && kind != Kind::NewJob) return {};
    if (!kind)
        return Refused(IPP_STATUS_ERROR_FORBIDDEN,
                       "Only the administrator (root) may do this on the Scrivanto printer.");
    const std::string claimed = ClaimedName(request);
    const UserProof proof = ProveUser(peer, claimed, guard.schedulerUid);
    if (proof.refusal != UserProof::Refusal::None)
        return Refused(StatusOf(proof.refusal), proof.reason);
    if (kind == Kind::OwnJob) {
        // Whose a job is must be known before anything is done with it.
        const auto owner = guard.ownerOf(NamedJobId(request));
        if (!owner) return Refused(IPP_STATUS_ERROR_NOT_FOUND, "There is no such job.");
        if (*owner != proof.name)
            return Refused(IPP_STATUS_ERROR_NOT_AUTHORIZED, "This job belongs to another user.");
    }
    const bool ownJobs = kind == Kind::OwnJobs;
    return {std::nullopt, proof.name, ownJobs,
            ownJobs && !claimed.empty() && claimed != proof.name};
}

ipp_t* RequestFor(ipp_t* request, const Verdict& verdict) {
    ipp_t* copy = ippNew();
    int minor = 0;
    const int major = ippGetVersion(request, &minor);
    ippSetVersion(copy, major, minor);
    ippSetOperation(copy, ippGetOperation(request));
    ippSetRequestId(copy, ippGetRequestId(request));
    // The operation attributes come first: the verdict's go at their end.
    bool added = verdict.user.empty();
    for (ipp_attribute_t* attribute = ippFirstAttribute(request); attribute != nullptr;
         attribute = ippNextAttribute(request)) {
        const ipp_tag_t group = ippGetGroupTag(attribute);
        if (!added && group != IPP_TAG_OPERATION) {
            AddVerdict(copy, verdict);
            added = true;
        }
        if (group == IPP_TAG_ZERO)
            ippAddSeparator(copy);
        else if (verdict.user.empty() || !Replaced(attribute, verdict))
            ippCopyAttribute(copy, attribute, 0);
    }
    if (!added) AddVerdict(copy, verdict);
    return copy;
}
