// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/output_target.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/convert/recording_ui.h"
#include "tests/support/test_environment.h"

namespace {

void Touch(const std::string& path, const std::string& text = "old") {
    std::ofstream(path) << text;
}

TEST(NumberedName, Table) {
    EXPECT_EQ(NumberedName("Report.pdf", 2), "Report (2).pdf");
    EXPECT_EQ(NumberedName("a.b.pdf", 3), "a.b (3).pdf");
    EXPECT_EQ(NumberedName("mypdf", 2), "mypdf (2)");
    EXPECT_EQ(NumberedName(".pdf", 2), ".pdf (2)");
}

class OutputTargetTest : public ::testing::Test {
protected:
    TempFolder dir;
    RecordingUi ui;
    ConversionSettings settings;
};

TEST_F(OutputTargetTest, SpecificFolderNeverOverwritesAndAsksNoQuestion) {
    settings.SaveAs = 1;
    settings.SpecificFolderPath = dir.path();  // given without a trailing separator
    Touch(dir.file("Report.pdf"));
    Touch(dir.file("Report (2).pdf"));
    const auto target = ChooseOutputTarget("Report.pdf", settings, {}, ui);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->path, dir.file("Report (3).pdf"));
    EXPECT_FALSE(target->replaceExisting);
    EXPECT_EQ(ui.asked, 0);
    EXPECT_TRUE(ui.errors.empty());
}

TEST_F(OutputTargetTest, MissingSpecificFolderIsToldThenTheDialogDecides) {
    settings.SaveAs = 1;
    settings.SpecificFolderPath = dir.file("gone/");
    ui.answer = dir.file("chosen.pdf");
    const auto target = ChooseOutputTarget("Report.pdf", settings, {}, ui);
    ASSERT_EQ(ui.errors.size(), 1u);
    EXPECT_NE(ui.errors[0].find(dir.file("gone/")), std::string::npos);
    EXPECT_EQ(ui.asked, 1);
    EXPECT_EQ(ui.proposed, "Report.pdf");
    ASSERT_TRUE(target);
    EXPECT_EQ(target->path, dir.file("chosen.pdf"));
    EXPECT_TRUE(target->replaceExisting);
}

TEST_F(OutputTargetTest, AskWhenCreatingShowsTheDialogAndCancelGivesNothing) {
    ui.answer.reset();
    EXPECT_FALSE(ChooseOutputTarget("Report.pdf", settings, {}, ui));
    EXPECT_EQ(ui.asked, 1);
}

TEST_F(OutputTargetTest, CallersFolderUsesTheProposedNameAndUntitledForAnEmptyTitle) {
    ConversionRequest request;
    request.outputPath = dir.path();
    auto target = ChooseOutputTarget("Budget.pdf", settings, request, ui);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->path, dir.file("Budget.pdf"));
    target = ChooseOutputTarget(".pdf", settings, request, ui);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->path, dir.file("Untitled.pdf"));
    EXPECT_EQ(ui.asked, 0);
}

TEST_F(OutputTargetTest, MoveIntoPlaceReplacesANamedFileButNumbersAPickedOne) {
    Touch(dir.file("named.pdf"));
    Touch(dir.file("tmp1"), "new1");
    OutputTarget named{dir.file("named.pdf"), true};
    ASSERT_TRUE(MoveIntoPlace(dir.file("tmp1"), named));
    EXPECT_EQ(ReadTextFile(dir.file("named.pdf")), "new1");

    // Someone took the picked name between choosing and moving.
    Touch(dir.file("picked.pdf"));
    Touch(dir.file("tmp2"), "new2");
    OutputTarget picked{dir.file("picked.pdf"), false};
    ASSERT_TRUE(MoveIntoPlace(dir.file("tmp2"), picked));
    EXPECT_EQ(picked.path, dir.file("picked (2).pdf"));
    EXPECT_EQ(ReadTextFile(dir.file("picked.pdf")), "old");
    EXPECT_EQ(ReadTextFile(dir.file("picked (2).pdf")), "new2");
}

}  // namespace
