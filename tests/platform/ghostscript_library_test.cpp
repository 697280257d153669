// SPDX-License-Identifier: AGPL-3.0-or-later
// The run-time Ghostscript loader: a clear reason when the library is
// missing or is not Ghostscript, and the real one usable once opened.
#include "platform/posix/ghostscript_library.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// True while any library of that name is mapped into this process.
bool Mapped(const std::string& name) {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find(name) != std::string::npos) return true;
    return false;
}

TEST(GhostscriptLibrary, MissingOrForeignLibrariesSayWhy) {
    const struct {
        const char* name;
        const char* says;
    } cases[] = {
        {"libgs-not-here.so.99", "is not installed"},
        {"libm.so.6", "is not a Ghostscript library"},
        // The first call a conversion needs that the library lacks is named.
        {"libm.so.6", "it lacks gsapi_new_instance"},
    };
    for (const auto& c : cases) {
        const GhostscriptLoad load = OpenGhostscriptLibrary(c.name);
        EXPECT_EQ(load.library, nullptr) << c.name;
        EXPECT_NE(load.error.find(c.name), std::string::npos) << load.error;
        EXPECT_NE(load.error.find(c.says), std::string::npos) << load.error;
    }
}

// Nothing maps libgs before a conversion asks for it, and it goes again
// with the loader's object.
TEST(GhostscriptLibrary, MappedOnlyWhileLoaded) {
    EXPECT_FALSE(Mapped("libgs.so"));
    {
        const GhostscriptLoad load = LoadGhostscriptLibrary({});
        ASSERT_NE(load.library, nullptr) << load.error;
        EXPECT_GE(load.library->Revision(), 9000);
        EXPECT_TRUE(Mapped("libgs.so"));
    }
    EXPECT_FALSE(Mapped("libgs.so"));
}

}  // namespace
