// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

// The operation policy of CUPS's stock configuration that makes the
// scheduler authenticate whoever creates a job (from the socket's peer for a
// local client). Only under it is the job's user name the scheduler hands the
// backend the account that printed; under "default" it is whatever name the
// client claimed.
inline constexpr const char* kAuthenticatingPolicy = "authenticated";
