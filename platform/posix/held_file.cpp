// SPDX-License-Identifier: AGPL-3.0-or-later
#include "platform/posix/held_file.h"

// Closes the held descriptor by deleting the HeldFile whose UniqueFd owns it.
void ReleaseHeldFile::operator()(HeldFile* file) const {
    delete file;
}
