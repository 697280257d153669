// SPDX-License-Identifier: AGPL-3.0-or-later
// PDF objects that know Ghostscript, splitting and the run; the progress
// interface they may know.
#pragma once

#include "convert/conversion_progress.h"
#include "convert/conversion_run.h"
#include "convert/ghostscript/ghostscript_session.h"
#include "convert/split/page_splitter.h"
