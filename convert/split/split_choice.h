// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "convert/split/page_splitter.h"
#include "settings/conversion_settings.h"
#include "settings/security_variant.h"

// The fewest pages a job must announce before it is split. On light text
// pages two instances are already as fast as one at 8 pages, but below
// about 40 they save less than a tenth of the time, while each part embeds
// its own subsets of the same fonts: a 38-page manual came out 15% larger
// split than whole.
inline constexpr int kSplitBreakEvenPages = 40;
// Pages dealt to one instance at a time: at the least, and at the most while
// the job's end is far. Each hand-over costs both instances a report of
// their state, about 2 ms each on the valgrind manual's prolog; 16-page
// chunks keep that near 2% of the conversion.
inline constexpr int kSplitChunkPages = 4;
inline constexpr int kSplitLongestChunkPages = 16;
// More instances than this gain little: they share the memory bandwidth.
inline constexpr int kMostSplitWorkers = 4;

// How a job may be split on a machine of `processors` processors (0 when
// unknown): one instance per processor, at most kMostSplitWorkers; one
// (never split) when the user turned it off, when the machine has one, or
// when Ghostscript encrypts the PDF itself (RC4), since encrypted parts
// cannot be joined.
SplitPlan PlanSplit(const ConversionSettings& settings, SecurityVariant variant,
                    unsigned processors);
