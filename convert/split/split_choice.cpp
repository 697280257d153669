// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/split/split_choice.h"

#include <algorithm>

#include "settings/pdf_encryption.h"
#include "settings/security_choice.h"
#include "settings/settings_keys.h"

// Fills in the page limits first and leaves workers at its default of 1, so the early return, for
// a conversion not set to run in parallel or one Ghostscript encrypts, gives a plan that never
// splits.
SplitPlan PlanSplit(const ConversionSettings& settings, SecurityVariant variant,
                    unsigned processors) {
    SplitPlan plan;
    plan.minimumPages = kSplitBreakEvenPages;
    plan.chunkPages = kSplitChunkPages;
    plan.longestChunkPages = kSplitLongestChunkPages;
    const bool ghostscriptEncrypts =
        EncryptionFor(variant, settings) && !EncryptsAfterGhostscript(variant, settings);
    if (!CountsAsChecked(settings, &ConversionSettings::parallelConversion) || ghostscriptEncrypts)
        return plan;
    // 12 processors give 4; an unknown count, 0, is raised to 1 below.
    plan.workers = static_cast<int>(std::min(processors, unsigned{kMostSplitWorkers}));
    plan.workers = std::max(plan.workers, 1);
    return plan;
}
