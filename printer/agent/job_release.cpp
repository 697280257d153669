// SPDX-License-Identifier: AGPL-3.0-or-later
#include "printer/agent/job_release.h"

#include <cups/cups.h>

Release ReleaseHeldJob(const std::string& jobId) {
    const std::string uri = "ipp://localhost/jobs/" + jobId;
    ipp_t* request = ippNewRequest(IPP_OP_RELEASE_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    ippDelete(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/jobs/"));
    const ipp_status_t status = cupsLastError();
    if (status <= IPP_STATUS_OK_CONFLICTING || status == IPP_STATUS_ERROR_NOT_POSSIBLE)
        return {Release::Answer::Done, {}};
    if (status == IPP_STATUS_ERROR_NOT_FOUND) return {Release::Answer::Gone, {}};
    if (status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || status == IPP_STATUS_ERROR_BUSY)
        return {Release::Answer::TryAgain, cupsLastErrorString()};
    return {Release::Answer::Refused, cupsLastErrorString()};
}
