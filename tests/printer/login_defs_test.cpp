// SPDX-License-Identifier: AGPL-3.0-or-later
#include "printer/login_defs.h"

#include <gtest/gtest.h>

#include "tests/support/test_environment.h"

namespace {

// A key that is missing, commented out or without a usable number leaves its default: 1000, 60000
// and 022. The umask is read as octal, so 089 is no number, and is cut to the permission bits:
// 4777 becomes 0777. Keys count one by one, so a bad one does not spoil the others.
TEST(LoginDefs, ReadsTheRegularUsersRangeAndUmask) {
    TempFolder folder;
    struct Case {
        const char* name;
        const char* text;  // nothing: no file
        uid_t first;
        uid_t last;
        mode_t umask;
    } cases[] = {
        {"missing file", nullptr, 1000, 60000, 022},
        {"Debian's layout", "# comment\nUID_MIN\t\t\t 1000\nUID_MAX\t\t\t60000\nUMASK\t\t077\n",
         1000, 60000, 077},
        {"other range", "UID_MIN 500\nUID_MAX 29999\nUMASK 0002\n", 500, 29999, 02},
        {"commented out", "#UID_MIN 500\n# UMASK 077\n", 1000, 60000, 022},
        {"not numbers", "UID_MIN many\nUMASK 089\nUID_MAX -1\n", 1000, 60000, 022},
        {"bits beyond permissions", "UMASK 4777\n", 1000, 60000, 0777},
        {"a longer key is another key", "SYS_UID_MIN 100\nUMASK_X 077\n", 1000, 60000, 022},
    };
    for (const Case& c : cases) {
        // Each case has a path of its own, so "missing file" truly finds none.
        const std::string path = folder.file(c.name);
        if (c.text != nullptr) WriteTextFile(path, c.text);
        const LoginDefs defs = ReadLoginDefs(path);
        EXPECT_EQ(defs.firstRegularUid, c.first) << c.name;
        EXPECT_EQ(defs.lastRegularUid, c.last) << c.name;
        EXPECT_EQ(defs.umask, c.umask) << c.name;
    }
}

}  // namespace
