// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

// The folder separator this build's platform uses ("\" on Windows, "/" elsewhere).
extern const char kFolderSeparator;
