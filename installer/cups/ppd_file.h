// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

// Nothing when `path` can be read and begins as every PPD does; otherwise
// why it cannot be installed as the printer's PPD. The scheduler would take
// nearly any file and leave a queue that fails each job.
std::optional<std::string> WhyNotAPpd(const std::string& path);
