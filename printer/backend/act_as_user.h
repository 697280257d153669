// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <functional>
#include <string>

#include "printer/backend/backend_result.h"
#include "printer/backend/job_user.h"

// What a job's delivery does once it runs as the job's user; `configPath`
// names the system's printer settings, as they were named before the
// user's environment replaced the starter's.
using UserDelivery =
    std::function<BackendResult(const JobUser& user, const std::string& configPath)>;

// Becomes the job's user `userName`, whom the caller has proven, for good:
// refused for a name without a local account, for root and the system's
// accounts. Then runs `deliver` with that user's environment. Starts as
// root; the results name no user, as every user may see them.
BackendResult DeliverAsUser(const std::string& userName, const UserDelivery& deliver);
