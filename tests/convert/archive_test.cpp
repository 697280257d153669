// SPDX-License-Identifier: AGPL-3.0-or-later
// PDF/A-2b through the real Ghostscript library, checked on the file that
// comes out, and its refusal of passwords.
#include <gtest/gtest.h>

#include <sstream>

#include "settings/security_choice.h"
#include "tests/convert/conversion_fixture.h"
#include "tests/support/pdf_inspect.h"

namespace {

// Runs whole conversions at list index 6, the one entry of kCompatibilityLevels with the archive
// flag, and judges them by the finished PDF, the outcome and the recorded messages. The fixture
// fills the settings that every test shares, and each test then changes only what it needs before
// calling Convert. The two failure tests put an older file at the target first, so that an
// untouched target and an otherwise empty folder can be proved afterwards.
constexpr int kArchive = 6;

class ArchiveTest : public ConversionRunTest {
protected:
    void SetUp() override {
        // Must come first: the base sets compatibility to 1, which would overwrite the archive
        // index.
        ConversionRunTest::SetUp();
        settings().compatibility = kArchive;
        // A title in the settings takes precedence over the job's own %%Title, so the metadata
        // must show this one and not "Archived".
        settings().title = "Отчёты 2026";
        settings().author = "José Núñez";
        settings().subject = "Jahresbericht – 日本";
        settings().keywords = "Größe, архив";
    }
};

TEST_F(ArchiveTest, WritesPdfA2bWithOutputIntentEmbeddedFontsAndMirroredInformation) {
    ASSERT_EQ(Convert(Job("Archived")), ConversionOutcome::Written)
        << (ui.errors.empty() ? "" : ui.errors[0]);
    const std::string pdf = out.file("out.pdf");
    // The archive entry's level is 1.7, and the header's first eight bytes carry it.
    EXPECT_EQ(ReadTextFile(pdf).substr(0, 8), "%PDF-1.7");

    const std::string xmp = PdfMetadata(pdf);
    for (const char* part : {"pdfaid:part", "pdfaid:conformance"})
        EXPECT_NE(xmp.find(part), std::string::npos) << xmp;
    // XMP may hold a property as an attribute in either kind of quotes or as an element, so all
    // three spellings count.
    const bool partTwo = xmp.find("pdfaid:part='2'") != std::string::npos ||
                         xmp.find("pdfaid:part=\"2\"") != std::string::npos ||
                         xmp.find("<pdfaid:part>2</pdfaid:part>") != std::string::npos;
    const bool levelB = xmp.find("pdfaid:conformance='B'") != std::string::npos ||
                        xmp.find("pdfaid:conformance=\"B\"") != std::string::npos ||
                        xmp.find("<pdfaid:conformance>B</pdfaid:conformance>") != std::string::npos;
    EXPECT_TRUE(partTwo && levelB) << xmp;
    for (const char* text : {"Отчёты 2026", "José Núñez", "Jahresbericht – 日本", "Größe, архив"})
        EXPECT_NE(xmp.find(text), std::string::npos) << text << "\n" << xmp;

    // Names and profile bytes inside compressed streams cannot be found by a plain text search.
    const std::string body = UncompressedPdf(pdf);
    EXPECT_NE(body.find("/OutputIntents"), std::string::npos);
    EXPECT_NE(body.find("/GTS_PDFA1"), std::string::npos);
    EXPECT_NE(body.find("/DestOutputProfile"), std::string::npos);
    // An ICC profile's signature, inside the embedded profile's stream.
    EXPECT_NE(body.find("acsp"), std::string::npos);
    EXPECT_EQ(body.find("/Encrypt"), std::string::npos);

    const std::string fonts = PdfFonts(pdf);
    std::istringstream lines(fonts);
    int fontLines = 0;
    std::string line;
    std::getline(lines, line);  // heading
    std::getline(lines, line);  // rule
    while (std::getline(lines, line)) {
        ++fontLines;
        EXPECT_NE(line.find(" yes "), std::string::npos) << "not embedded: " << line;
    }
    // Without a listed font the loop above would check nothing and still pass.
    EXPECT_GT(fontLines, 0) << fonts;
}

TEST_F(ArchiveTest, PasswordsAreRefusedAndNothingIsWritten) {
    const std::pair<int32_t ConversionSettings::*, const char*> boxes[] = {
        {&ConversionSettings::useOpenPassword, "open"},
        {&ConversionSettings::useOwnerPassword, "owner"},
    };
    for (const auto& [box, name] : boxes) {
        SCOPED_TRACE(name);
        // Clears the box ticked in the previous pass, so each pass tests one password kind alone.
        settings().useOpenPassword = settings().useOwnerPassword = 0;
        settings().*box = 1;
        // Both texts are filled, so an empty password cannot be the reason for the refusal.
        settings().openPassword = settings().ownerPassword = "José";
        std::ofstream(out.file("out.pdf")) << "an older file";
        ui.errors.clear();
        EXPECT_EQ(Convert(Job("Refused")), ConversionOutcome::Failed);
        EXPECT_EQ(ui.errors, std::vector<std::string>{kArchiveForbidsPasswords});
        // The refusal comes before the save dialog.
        EXPECT_EQ(ui.asked, 0);
        EXPECT_EQ(ReadTextFile(out.file("out.pdf")), "an older file");
        EXPECT_EQ(Leftovers(out.path()), std::vector<std::string>{"out.pdf"});
    }
}

// A job Ghostscript cannot make conform (here a comment annotation that
// would not print) must fail, never become an ordinary PDF in silence.
TEST_F(ArchiveTest, JobThatCannotConformFails) {
    std::ofstream(out.file("out.pdf")) << "an older file";
    // The annotation has no /F entry, so its flags default to 0 and the print bit is unset.
    const std::string bad = "[ /Subtype /Text /Rect [0 0 10 10] /Contents (note) /ANN pdfmark\n";
    EXPECT_EQ(Convert(Job("Noted", bad)), ConversionOutcome::Failed);
    ASSERT_EQ(ui.errors.size(), 1u);
    // Searching backwards from position 0 matches only at the start, so this checks the prefix.
    EXPECT_EQ(ui.errors[0].rfind("The PDF could not be created.", 0), 0u) << ui.errors[0];
    EXPECT_NE(ui.errors[0].find("The job cannot be made a PDF/A-2b file. Ghostscript reported: "),
              std::string::npos)
        << ui.errors[0];
    EXPECT_NE(ui.errors[0].find("non-printing, not permitted in PDF/A"), std::string::npos)
        << ui.errors[0];
    EXPECT_EQ(ReadTextFile(out.file("out.pdf")), "an older file");
    EXPECT_EQ(Leftovers(out.path()), std::vector<std::string>{"out.pdf"});
}

}  // namespace
