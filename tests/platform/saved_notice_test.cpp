// SPDX-License-Identifier: AGPL-3.0-or-later
// The notification's texts: a path is shown as the user named it, whatever
// markup or shell syntax its name holds.
#include "platform/posix/saved_notice.h"

#include <gtest/gtest.h>

namespace {

TEST(SavedNotice, ThePathStaysTextInTheBody) {
    const std::pair<const char*, const char*> cases[] = {
        {"/home/José/Отчёты 2026/Bericht.pdf",
         "The PDF was saved as /home/José/Отчёты 2026/Bericht.pdf"},
        {"/srv/<b>bold</b> & <a href=\"x\">.pdf",
         "The PDF was saved as /srv/&lt;b&gt;bold&lt;/b&gt; &amp; &lt;a href=\"x\"&gt;.pdf"},
        {"/srv/&amp;.pdf", "The PDF was saved as /srv/&amp;amp;.pdf"},
        {"/srv/$(rm -rf ~) `id` 'q'.pdf", "The PDF was saved as /srv/$(rm -rf ~) `id` 'q'.pdf"},
    };
    for (const auto& [path, body] : cases) {
        const SavedNotice notice = SavedNoticeTexts(path);
        EXPECT_EQ(notice.summary, "PDF saved") << path;
        EXPECT_EQ(notice.body, body) << path;
    }
}

}  // namespace
