// SPDX-License-Identifier: AGPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>

#include "installer_test_support.h"
#include "printer_installer.h"

namespace kestrum::testing {
namespace {

using Objects = std::set<std::string>;

// One way for a removal to fail: the fault set on a complete installation, the message it must
// show and what must still be there afterwards. The name becomes part of the test's name, so it
// may hold only letters and digits.
struct RemoveFailure {
    const char* name;
    Fault fault;
    const char* message;
    // The whole set of objects left, compared for equality: an object removed too early fails the
    // test just like one left behind.
    Objects remaining;
};

// The rows follow the order of the removal. In each message the first number is the stage, the
// second the installer's code, and the brackets hold the error of the fault. A failed driver
// deletion still lets the port go, but keeps the monitor and its file. The port's key disappears
// together with the monitor, so it is missing from the last two rows.
const RemoveFailure kRemoveFailures[] = {
    {"PrintersNotListed",
     {Op::ListLocalPrinters, "", 5},
     "Printer removal error 3 -1801 (5)",
     kInstalled},
    {"PrinterNotOpened",
     {Op::OpenPrinterHandle, "Scrivanto", 5},
     "Printer removal error 3 -1701 (5)",
     kInstalled},
    {"PrinterNotDeleted",
     {Op::DeletePrinter, "Scrivanto", 5},
     "Printer removal error 3 -1702 (5)",
     kInstalled},
    {"DriverNotDeleted",
     {Op::DeleteDriverEx, "Scrivanto Virtual Printer", 5},
     "Printer removal error 3 -1501 (5)",
     {kMonitorFile, kMonitor, kDriver, kPortKey}},
    {"MonitorNotDeleted",
     {Op::DeletePortMonitor, "ScrivantoPort", 5},
     "Printer removal error 4 -2101 (5)",
     {kMonitorFile, kMonitor, kPortKey}},
    {"SpoolerRefusesToStop",
     {Op::StopService, "Spooler", 1051},
     "Printer removal error 5 -2102 (1051)",
     {kMonitorFile}},
    {"MonitorFileNotDeleted",
     {Op::RemoveFile, "\\Tavrolmonnt.dll", 5},
     "Printer removal error 5 -2102 (5)",
     {kMonitorFile}},
};

class RemoveFailureTest : public ::testing::TestWithParam<RemoveFailure> {};

TEST_P(RemoveFailureTest, ShowsItsMessageAndSkipsTheRest) {
    const RemoveFailure& row = GetParam();
    SimulatedSpooler spooler;
    Install(spooler);
    // Added only after Install, so that the fault meets the removal and not the installation.
    spooler.AddFault(row.fault);

    EXPECT_EQ(CallExport(Export::RemovePrinter, spooler), 1);

    // Install clears the call log but not the shown errors, so a count of one also means that the
    // installation showed none.
    ASSERT_EQ(spooler.shownErrors.size(), 1u);
    EXPECT_EQ(spooler.shownErrors[0].text, row.message);
    EXPECT_EQ(spooler.shownErrors[0].caption, "Installing printer");
    EXPECT_EQ(spooler.Objects(), row.remaining);
}

INSTANTIATE_TEST_SUITE_P(EachStep, RemoveFailureTest, ::testing::ValuesIn(kRemoveFailures),
                         [](const auto& info) { return info.param.name; });

// Picks the logged calls that begin with one of the given texts and keeps their order. A trailing
// space matters: "DeletePrinter" also matches the driver deletions, "DeletePrinter " matches only
// printers.
std::vector<std::string> CallsStartingWith(const SimulatedSpooler& spooler,
                                           std::initializer_list<const char*> steps) {
    std::vector<std::string> found;
    std::ranges::copy_if(spooler.calls, std::back_inserter(found), [&](const std::string& call) {
        return std::ranges::any_of(steps, [&](const char* step) { return call.starts_with(step); });
    });
    return found;
}

TEST(RemovePrinterTest, RemovesEverythingInOrderWithARestartAroundTheMonitorFile) {
    SimulatedSpooler spooler;
    Install(spooler);

    EXPECT_EQ(CallExport(Export::RemovePrinter, spooler), 0);

    EXPECT_TRUE(spooler.shownErrors.empty());
    EXPECT_EQ(spooler.Objects(), Objects{});
    // The printer has to go before the driver and the port, because the simulation refuses to
    // delete a driver in use and silently keeps a port in use. Once the monitor is deleted the
    // simulation no longer locks its file, so it is this list that holds the stop and start of the
    // spooler in place.
    EXPECT_EQ(CallsStartingWith(spooler, {"DeletePrinter", "DeletePort", "DeleteMonitor",
                                          "ControlService", "DeleteFile", "StartService"}),
              (std::vector<std::string>{
                  "DeletePrinter Scrivanto",
                  "DeletePrinterDriverEx Windows NT x86 Scrivanto Virtual Printer 1 3",
                  "DeletePort ScrivantoPort", "DeleteMonitor Windows NT x86 ScrivantoPort",
                  "ControlService stop Spooler",
                  "DeleteFile C:\\WINDOWS\\system32\\Tavrolmonnt.dll", "StartService Spooler"}));
}

TEST(RemovePrinterTest, DeletesEveryPrinterOfTheDriverWhateverItsNameButNoOther) {
    SimulatedSpooler spooler;
    Install(spooler);
    spooler.AddExistingPrinter("Second copy", "Scrivanto Virtual Printer", "ScrivantoPort");
    // Differs from the driver's name in case only and must survive. It uses neither the installed
    // driver nor its port, so both can still be deleted.
    spooler.AddExistingPrinter("Look-alike", "scrivanto virtual printer", "LPT1:");

    EXPECT_EQ(CallExport(Export::RemovePrinter, spooler), 0);

    EXPECT_EQ(CallsStartingWith(spooler, {"DeletePrinter "}),
              (std::vector<std::string>{"DeletePrinter Scrivanto", "DeletePrinter Second copy"}));
    EXPECT_EQ(spooler.Objects(), Objects{"printer Look-alike"});
}

TEST(RemovePrinterTest, FailedFirstDeletionLeavesTheSecondPrinter) {
    SimulatedSpooler spooler;
    Install(spooler);
    spooler.AddExistingPrinter("Second copy", "Scrivanto Virtual Printer", "ScrivantoPort");
    // Fault targets match the end of a name, so this hits "Scrivanto" but not "Second copy".
    spooler.AddFault({Op::DeletePrinter, "Scrivanto", 5});

    EXPECT_EQ(CallExport(Export::RemovePrinter, spooler), 1);

    EXPECT_EQ(CallsStartingWith(spooler, {"DeletePrinter "}),
              std::vector<std::string>{"DeletePrinter Scrivanto"});
    EXPECT_TRUE(spooler.Objects().contains("printer Second copy"));
}

TEST(RemovePrinterTest, ObjectsAlreadyGoneDoNotMakeTheRemovalFail) {
    SimulatedSpooler spooler;

    EXPECT_EQ(CallExport(Export::RemovePrinter, spooler), 0);

    EXPECT_TRUE(spooler.shownErrors.empty());
    // With no printers the size query gives 0 and no list is requested. With no monitor file to
    // delete, the service manager is not opened, so the spooler is not restarted for nothing.
    EXPECT_EQ(CallsStartingWith(spooler, {"EnumPrinters list", "OpenSCManager"}),
              std::vector<std::string>{});
}

// The extended deletion is refused with error 87, which leads to the plain call. Error 5 does not:
// in the DriverNotDeleted row above, the driver stays although a plain deletion would have
// succeeded.
TEST(RemovePrinterTest, SpoolerWithoutExtendedDriverDeletionFallsBackToThePlainOne) {
    SimulatedSpooler spooler;
    Install(spooler);
    spooler.rejectsExtendedDriverDeletion = true;

    EXPECT_EQ(CallExport(Export::RemovePrinter, spooler), 0);

    EXPECT_EQ(CallsStartingWith(spooler, {"DeletePrinterDriver"}),
              (std::vector<std::string>{
                  "DeletePrinterDriverEx Windows NT x86 Scrivanto Virtual Printer 1 3",
                  "DeletePrinterDriver Windows NT x86 Scrivanto Virtual Printer"}));
    EXPECT_EQ(spooler.Objects(), Objects{});
}

TEST(RemovePrinterTest, PlainDriverDeletionFailureIsReported) {
    SimulatedSpooler spooler;
    Install(spooler);
    spooler.rejectsExtendedDriverDeletion = true;
    spooler.AddFault({Op::DeleteDriver, "Scrivanto Virtual Printer", 5});

    EXPECT_EQ(CallExport(Export::RemovePrinter, spooler), 1);

    ASSERT_EQ(spooler.shownErrors.size(), 1u);
    // The error shown is the 5 of the plain deletion, not the 87 that led to it.
    EXPECT_EQ(spooler.shownErrors[0].text, "Printer removal error 3 -1501 (5)");
}

struct PrinterListing {
    const char* name;
    std::vector<std::pair<std::string, std::string>> printers;  // name, driver
    bool found;
};

// The second row puts a printer of another driver first, so the search has to look past the first
// entry.
const PrinterListing kListings[] = {
    {"NoPrinters", {}, false},
    {"TwoPrintersOfTheDriver",
     {{"Office", "Laser 5"},
      {"A", "Scrivanto Virtual Printer"},
      {"B", "Scrivanto Virtual Printer"}},
     true},
    {"DriverDifferingOnlyInCase", {{"Scrivanto", "SCRIVANTO VIRTUAL PRINTER"}}, false},
};

class IsInstalledTest : public ::testing::TestWithParam<PrinterListing> {};

TEST_P(IsInstalledTest, AnswersByTheDriverNameExactly) {
    SimulatedSpooler spooler;
    for (const auto& [name, driver] : GetParam().printers) {
        spooler.AddExistingPrinter(name, driver, "LPT1:");
    }

    // The export answers like an exit code: 0 means installed, 1 means not installed.
    EXPECT_EQ(CallExport(Export::IsInstalled, spooler), GetParam().found ? 0 : 1);

    EXPECT_TRUE(spooler.shownErrors.empty());
    // With no printer the size query is the only call: nothing is listed.
    const bool listed = std::ranges::any_of(
        spooler.calls, [](const std::string& c) { return c.starts_with("EnumPrinters list"); });
    EXPECT_EQ(listed, !GetParam().printers.empty());
}

INSTANTIATE_TEST_SUITE_P(Listings, IsInstalledTest, ::testing::ValuesIn(kListings),
                         [](const auto& info) { return info.param.name; });

TEST(IsInstalledTest, ListingFailureIsShownAndAnswersNo) {
    SimulatedSpooler spooler;
    Install(spooler);
    spooler.AddFault({Op::ListLocalPrinters, "", 1722});

    EXPECT_EQ(CallExport(Export::IsInstalled, spooler), 1);

    ASSERT_EQ(spooler.shownErrors.size(), 1u);
    // This message carries no error number, and the return value is the same 1 as for a plain no;
    // only the shown error tells them apart.
    EXPECT_EQ(spooler.shownErrors[0].text, "Error while testing for existing printer");
}

TEST(IsInstalledTest, AnswersYesAfterInstallAndNoAfterRemove) {
    SimulatedSpooler spooler;
    EXPECT_EQ(CallExport(Export::IsInstalled, spooler), 1);
    Install(spooler);
    EXPECT_EQ(CallExport(Export::IsInstalled, spooler), 0);
    // Must hold before the last check, which would otherwise say nothing about a completed
    // removal.
    ASSERT_EQ(CallExport(Export::RemovePrinter, spooler), 0);
    EXPECT_EQ(CallExport(Export::IsInstalled, spooler), 1);
}

}  // namespace
}  // namespace kestrum::testing
