// SPDX-License-Identifier: AGPL-3.0-or-later
#include "platform/posix/saved_notice.h"

#include "text/markup_text.h"

// Builds the notice for a saved PDF, escaping the whole body sentence.
SavedNotice SavedNoticeTexts(const std::string& pdfPath) {
    return {"PDF saved", EscapeMarkup("The PDF was saved as " + pdfPath)};
}
