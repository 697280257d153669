// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ui/summaries.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Checks the short texts that sum up the document properties and the PDF security settings, and
// the description of each optimization level. Both summary suites run on this one parameter type:
// a case starts from fresh settings, its callback changes a few fields, and the summary built from
// the result must equal the expected string exactly, blanks included. The security suite switches
// the copy restriction on before the callback runs, so a case that wants it off has to clear it.
// The optimization texts need no settings and are checked by index.
struct SummaryCase {
    // Is used as the test's name suffix, so it may hold only letters, digits and underscores and
    // must be unique within its suite.
    const char* name;
    std::function<void(ConversionSettings&)> set;
    const char* expected;
};

// Empty, but needed as a name of its own: cases are bound to a fixture, and SecuritySummary uses
// the same parameter type with other expectations.
class PropertiesSummary : public testing::TestWithParam<SummaryCase> {};

// Every field that is set adds its name and a semicolon, with a blank between entries but none
// after the last: keywords alone give "Keywords;".
TEST_P(PropertiesSummary, NamesTheSetFieldsInOrder) {
    ConversionSettings settings;
    GetParam().set(settings);
    EXPECT_EQ(BuildPropertiesSummary(settings), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PropertiesSummary,
    testing::Values(SummaryCase{"NothingSet", [](ConversionSettings&) {}, ""},
                    SummaryCase{"OnlyKeywordsLosesTrailingBlank",
                                [](ConversionSettings& s) { s.keywords = "k"; }, "Keywords;"},
                    SummaryCase{"AllFourInFixedOrder",
                                [](ConversionSettings& s) {
                                    // Filled in from last to first, while the expected text runs
                                    // from title to keywords.
                                    s.keywords = "k";
                                    s.subject = "s";
                                    s.author = "a";
                                    s.title = "t";
                                },
                                "Title; Author; Subject; Keywords;"},
                    SummaryCase{"ValuesNeverShown",
                                [](ConversionSettings& s) {
                                    s.title = "Secret Plan";
                                    // A single blank counts as set, since the summary does not
                                    // trim; just an empty string leaves the name out.
                                    s.subject = " ";
                                },
                                "Title; Subject;"}),
    [](const auto& info) { return info.param.name; });

class SecuritySummary : public testing::TestWithParam<SummaryCase> {};

// The two "User Set" entries tell whether any restriction or any extra right is in force, without
// naming which, and they appear only together with the owner password.
TEST_P(SecuritySummary, NamesProtectionsInForce) {
    ConversionSettings settings;
    settings.disallowCopy = 1;  // the loaded default
    GetParam().set(settings);
    EXPECT_EQ(BuildSecuritySummary(settings), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SecuritySummary,
    testing::Values(SummaryCase{"NoPasswords", [](ConversionSettings&) {}, ""},
                    SummaryCase{"OwnerWithDefaultPermissions",
                                [](ConversionSettings& s) { s.useOwnerPassword = 1; },
                                "Owner Password; Disallow User Set;"},
                    SummaryCase{"OpenComesFirst",
                                [](ConversionSettings& s) {
                                    s.useOpenPassword = 1;
                                    s.useOwnerPassword = 1;
                                },
                                "Open Password; Owner Password; Disallow User Set;"},
                    SummaryCase{"PermissionsIgnoredWithoutOwner",
                                [](ConversionSettings& s) {
                                    // One restriction and one granted right are set, but without
                                    // the owner flag neither may show up in the summary.
                                    s.useOpenPassword = 1;
                                    s.disallowPrint = 1;
                                    s.allowAssembly = 1;
                                },
                                "Open Password;"},
                    SummaryCase{"AllowSetOnly",
                                [](ConversionSettings& s) {
                                    s.useOwnerPassword = 1;
                                    // Clears the one restriction set beforehand; otherwise
                                    // "Disallow User Set;" would appear here as well.
                                    s.disallowCopy = 0;
                                    s.allowScreenReaders = 1;
                                },
                                "Owner Password; Allow User Set;"},
                    SummaryCase{"BothSets",
                                [](ConversionSettings& s) {
                                    s.useOwnerPassword = 1;
                                    // The copy restriction from the start is still on, so this one
                                    // right is enough to bring up both sets.
                                    s.allowLowResolutionPrint = 1;
                                },
                                "Owner Password; Disallow User Set; Allow User Set;"},
                    SummaryCase{"StrayFlagsCountAsTheSaferBox",
                                [](ConversionSettings& s) {
                                    // Any nonzero value switches on a password or a restriction,
                                    // but a right needs exactly 1. So 2, -1 and 5 count, while
                                    // allowFormFilling = -1 adds no "Allow User Set;". Copying is
                                    // set to 0 so that the restriction can come from the 5 alone.
                                    s.useOpenPassword = 2;
                                    s.useOwnerPassword = -1;
                                    s.disallowCopy = 0;
                                    s.disallowPrint = 5;
                                    s.allowFormFilling = -1;
                                },
                                "Open Password; Owner Password; Disallow User Set;"}),
    [](const auto& info) { return info.param.name; });

TEST(OptimizationDescription, EachEntryAndOutOfRangeFallsBackToDefault) {
    EXPECT_EQ(OptimizationDescription(0),
              "Larger than Screen, be useful across a wide variety of uses.");
    EXPECT_EQ(OptimizationDescription(1), "Smallest file, low-resolution output.");
    EXPECT_EQ(OptimizationDescription(2), "Medium file, medium-resolution output.");
    EXPECT_EQ(OptimizationDescription(3), "Large file, images retain high quality for printing.");
    EXPECT_EQ(OptimizationDescription(4),
              "Largest file, preserves source image quality if possible.");
    // The list runs from 0 to 4; an index beyond either end gets the text of entry 0.
    EXPECT_EQ(OptimizationDescription(9), OptimizationDescription(0));
    EXPECT_EQ(OptimizationDescription(-1), OptimizationDescription(0));
}

}  // namespace
