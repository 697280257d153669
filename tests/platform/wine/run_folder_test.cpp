// SPDX-License-Identifier: AGPL-3.0-or-later
// Which folders in the run area belong to runs that are gone: Wine hands the
// same process ids out again and again, so an id alone says nothing.
#include "platform/run_folder.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/file_system.h"
#include "platform/wide_text.h"

namespace {

// Joins the two 32-bit halves of this process's creation time into one 64-bit count of 100 ns
// units, the form the planted names carry in decimal.
std::uint64_t OwnStart() {
    FILETIME created{};
    // GetProcessTimes wants somewhere to write all four times, though only the creation time is
    // used here.
    FILETIME unused[3]{};
    GetProcessTimes(GetCurrentProcess(), &created, &unused[0], &unused[1], &unused[2]);
    return (std::uint64_t{created.dwHighDateTime} << 32) | created.dwLowDateTime;
}

std::filesystem::path RunArea() {
    return std::filesystem::path(WideFromUtf8(TemporaryFolder())) / L"Scrivanto";
}

// A folder as a run leaves it, with a file of Ghostscript's inside.
std::filesystem::path Plant(const std::string& name) {
    const std::filesystem::path folder = RunArea() / WideFromUtf8(name);
    std::filesystem::create_directories(folder);
    // The temporary stream closes at the end of this statement, so no open handle stands in the
    // way of deleting the folder.
    std::ofstream(folder / L"_gs_temp.ps") << "left over";
    return folder;
}

struct PlantedCase {
    const char* what;
    std::string name;
    bool removed;
};

TEST(RunFolder, LeftoversAreToldByProcessAndItsStart) {
    const std::string own = "run-" + std::to_string(GetCurrentProcessId()) + "-";
    const std::string start = std::to_string(OwnStart());
    // A start just one unit later than this process's own already marks a folder as left over,
    // while the exact start keeps it.
    const PlantedCase cases[] = {
        {"this id, started earlier: the id came round again", own + "116444736000000000-7", true},
        {"this id, started later", own + std::to_string(OwnStart() + 1) + "-7", true},
        {"this very process", own + start + "-7", false},
        {"an id no process has", "run-4294967280-" + start + "-7", true},
        {"named before the start was in the name, live id", own + "7", false},
        {"no process in the name", "run-Отчёты 2026", false},
        {"not a run", "José", false},
    };
    // Everything is planted first, since the single Create() below has to sort out all the cases
    // together.
    for (const auto& c : cases) Plant(c.name);
    ASSERT_TRUE(RunFolder::Create());
    for (const auto& c : cases) {
        const std::filesystem::path folder = RunArea() / WideFromUtf8(c.name);
        EXPECT_EQ(!std::filesystem::exists(folder), c.removed) << c.what;
        // Clears what Create() rightly kept; for a folder already gone this does nothing.
        std::filesystem::remove_all(folder);
    }
}

TEST(RunFolder, ALiveRunsFolderOutlivesTheNextRun) {
    // Stays in scope to the end of the test, so its folder is still in use when the second is
    // created.
    const auto first = RunFolder::Create();
    ASSERT_TRUE(first);
    std::ofstream(std::filesystem::path(WideFromUtf8(first->path())) / L"doc.pdfmark") << "x";
    const auto second = RunFolder::Create();
    ASSERT_TRUE(second);
    EXPECT_NE(second->path(), first->path());
    EXPECT_TRUE(IsFolder(first->path()));
    // Plain concatenation, so this also relies on path() ending in a separator.
    EXPECT_TRUE(PathExists(first->path() + "doc.pdfmark"));
}

}  // namespace
