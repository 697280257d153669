// SPDX-License-Identifier: AGPL-3.0-or-later
#include "printer/backend/proven_user.h"

#include <cups/cups.h>

#include <cstdlib>

#include "printer/authenticating_policy.h"
#include "printer/queue_uri.h"

namespace {

// Decides whether a job's user name can be believed by asking the scheduler for the operation
// policy of the job's destination. The destination comes from the environment, so the check must
// run before UseEnvironmentOf clears it. A missing destination, a failed request or a different
// policy each yields a reason, and only the authenticating policy yields nothing.
struct Destination {
    std::string name;
    bool isClass;
};

std::optional<Destination> JobDestination() {
    // The class is tried first, since a job sent to one is governed by the class's policy; an
    // empty variable counts as unset.
    if (const char* name = std::getenv("CLASS"); name != nullptr && *name != '\0')
        return Destination{name, true};
    if (const char* name = std::getenv("PRINTER"); name != nullptr && *name != '\0')
        return Destination{name, false};
    return std::nullopt;
}

std::string Described(const Destination& destination) {
    return (destination.isClass ? "the class \"" : "the queue \"") + destination.name + "\"";
}

// The destination's operation policy, or nothing and CUPS's reason in
// `error`.
std::optional<std::string> OperationPolicy(const Destination& destination, std::string& error) {
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 QueueUri(destination.name, destination.isClass).c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "printer-op-policy");
    ipp_t* answer = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    std::optional<std::string> policy;
    // A failed request and an answer without the attribute both reach the else branch; a status
    // above the success range tells them apart.
    if (ipp_attribute_t* found = ippFindAttribute(answer, "printer-op-policy", IPP_TAG_NAME))
        policy = ippGetString(found, 0, nullptr);
    else
        error =
            cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE ? cupsLastErrorString() : "it has none";
    // Freed only now, since the string found belongs to the answer until `policy` has copied it.
    ippDelete(answer);
    return policy;
}

}  // namespace

std::optional<std::string> WhyTheJobsUserIsUnproven() {
    const auto destination = JobDestination();
    if (!destination) return "the scheduler named no queue for the job";
    std::string error;
    const auto policy = OperationPolicy(*destination, error);
    if (!policy)
        return "the scheduler did not tell the policy of " + Described(*destination) + " (" +
               error + ")";
    // Compared by name, so a custom policy that also authenticates is still refused.
    if (*policy == kAuthenticatingPolicy) return std::nullopt;
    return Described(*destination) + " lets anyone print under any name (its policy is \"" +
           *policy + "\"); \"kestrum install\" sets the policy \"" + kAuthenticatingPolicy +
           "\", under which the scheduler authenticates who prints";
}
