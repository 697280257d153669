// SPDX-License-Identifier: AGPL-3.0-or-later
// The Linux printer that includes Windows code and the dialogs.
#pragma once

#include "platform/win32/unique_handles.h"
#include "ui/summaries.h"
