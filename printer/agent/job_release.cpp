// SPDX-License-Identifier: AGPL-3.0-or-later
#include "printer/agent/job_release.h"

#include <cups/cups.h>

namespace {

// Asks the CUPS scheduler over IPP to release a job or to tell its state. Both public functions
// build their request with JobRequest, send it with cupsDoRequest and judge the outcome by the
// response or by cupsLastError. When a release fails because the job's state does not allow it,
// NotHeld asks for that state, to tell an ended job from one worth another try.
ipp_t* JobRequest(ipp_op_t operation, const std::string& jobId) {
    const std::string uri = "ipp://localhost/jobs/" + jobId;
    ipp_t* request = ippNewRequest(operation);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    return request;
}

// A job that is not held may still be on its first way through the
// backend (a program that ended at once is that quick), or on its second.
Release::Answer NotHeld(const std::string& jobId) {
    // Unknown becomes TryAgain as well: on Gone, SpoolRunner deletes the outcome record, which a
    // silent scheduler must not cause.
    return AskAboutJob(jobId).state == JobStanding::State::Ended ? Release::Answer::Gone
                                                                 : Release::Answer::TryAgain;
}

}  // namespace

JobStanding AskAboutJob(const std::string& jobId) {
    ipp_t* request = JobRequest(IPP_OP_GET_JOB_ATTRIBUTES, jobId);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "job-state");
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/jobs/");
    // Without a response this finds nothing, and cupsLastError decides below.
    ipp_attribute_t* state = ippFindAttribute(response, "job-state", IPP_TAG_ENUM);
    // IPP numbers the final states highest: held (4) gives Wanted, canceled (7) and completed (9)
    // give Ended.
    JobStanding standing{JobStanding::State::Unknown, {}};
    if (state != nullptr)
        standing.state = ippGetInteger(state, 0) >= IPP_JSTATE_CANCELED
                             ? JobStanding::State::Ended
                             : JobStanding::State::Wanted;
    else if (cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND)
        standing.state = JobStanding::State::Ended;
    else
        standing.reason = cupsLastErrorString();
    ippDelete(response);
    return standing;
}

Release ReleaseHeldJob(const std::string& jobId) {
    // cupsDoRequest frees the request itself, so only the response is deleted here.
    ippDelete(cupsDoRequest(CUPS_HTTP_DEFAULT, JobRequest(IPP_OP_RELEASE_JOB, jobId), "/jobs/"));
    const ipp_status_t status = cupsLastError();
    // Success statuses with ignored or conflicting attributes count as released too.
    if (status <= IPP_STATUS_OK_CONFLICTING) return {Release::Answer::Done, {}};
    if (status == IPP_STATUS_ERROR_NOT_POSSIBLE) return {NotHeld(jobId), {}};
    if (status == IPP_STATUS_ERROR_NOT_FOUND) return {Release::Answer::Gone, {}};
    if (status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || status == IPP_STATUS_ERROR_BUSY)
        return {Release::Answer::TryAgain, cupsLastErrorString()};
    return {Release::Answer::Refused, cupsLastErrorString()};
}
