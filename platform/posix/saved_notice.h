// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>

// The texts of the notification that says where a PDF went. The body may be
// read as markup by the notification service, so the path in it is escaped
// to stay text.
struct SavedNotice {
    std::string summary;
    std::string body;
};

SavedNotice SavedNoticeTexts(const std::string& pdfPath);
