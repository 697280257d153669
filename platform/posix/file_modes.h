// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <sys/types.h>

// The permissions a new file of the user gets: 0666 less the process's
// umask; 0600 when the umask cannot be read.
mode_t NewFileMode();
