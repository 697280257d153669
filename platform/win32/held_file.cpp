// SPDX-License-Identifier: AGPL-3.0-or-later
#include "platform/win32/held_file.h"

// Deleting the HeldFile destroys its UniqueFile, which ends the hold.
void ReleaseHeldFile::operator()(HeldFile* file) const {
    delete file;
}
