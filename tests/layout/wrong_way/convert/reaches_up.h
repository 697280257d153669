// SPDX-License-Identifier: AGPL-3.0-or-later
// A core header that reaches the dialogs, a platform implementation and a
// toolkit: the include check must refuse each.
#pragma once

#include <unistd.h>
#include <QString>

#include "platform/posix/unique_fd.h"
#include "ui/summaries.h"
