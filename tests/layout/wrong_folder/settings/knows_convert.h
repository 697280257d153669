// SPDX-License-Identifier: AGPL-3.0-or-later
// Settings that know the conversion and the platform; the text helpers they
// may know.
#pragma once

#include "convert/conversion_run.h"
#include "platform/file_system.h"
#include "text/text_decoding.h"
