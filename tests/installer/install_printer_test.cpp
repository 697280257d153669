// SPDX-License-Identifier: AGPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>

#include "installer_test_support.h"
#include "printer_installer.h"

namespace kestrum::testing {
namespace {

using Objects = std::set<std::string>;

// The staged driver files in the form in which SimulatedSpooler::Objects() names them. They belong
// in an expected result only where the copies are not cleaned up.
const std::string kStaged[] = {"staged PSCRIPT5.DLL", "staged PS5UI.DLL",
                               "staged PSCRIPT.HLP",  "staged ScrivantoPRN.PPD",
                               "staged PSCRIPT.NTF",  "staged PSCRPTFE.NTF"};

// Takes its set by value, so passing the shared kInstalled leaves that constant unchanged.
Objects WithStaged(Objects objects) {
    objects.insert(std::begin(kStaged), std::end(kStaged));
    return objects;
}

// One planted fault and everything the installation must show for it: the text of the box, the
// value returned and the objects left on the system.
struct InstallFailure {
    // Also becomes the name of the generated test, so it must be unique and hold only letters,
    // digits and underscores.
    const char* name;
    Fault fault;
    const char* message;  // empty: no box
    std::int32_t result;
    // The complete set, not a minimum: an object too many fails the row just as a missing one
    // does.
    Objects remaining;
};

// In the "Printer installation error" rows the number in parentheses is the error code of the
// fault, such as 1801 for MonitorRefused. The registry rows number the value instead: Command 1,
// Delay 2, RunUser 3, ShowWindow 4. Three rows fault PrinterDriverDirectory at different calls: no
// count reaches the copying, 1 the registration and 2 the deletion of the staged copies. A failure
// after the monitor file has been copied still leaves kMonitorFile behind.
const InstallFailure kInstallFailures[] = {
    {"LibraryPathNotReturned", {Op::ModuleFileName, "", 5}, "Cannot retrieve path", 1, {}},
    {"SystemFolderNotReturned",
     {Op::SystemDirectory, "", 5},
     "Printer installation error 1 -2001 (5)",
     1,
     {}},
    {"MonitorRefused",
     {Op::AddPortMonitor, "ScrivantoPort", 1801},
     "Printer installation error 1 -2003 (1801)",
     1,
     {kMonitorFile}},
    {"MonitorConfigurationNotOpened",
     {Op::OpenPrinterHandle, ",XcvMonitor ScrivantoPort", 5},
     "Printer installation error 2 -1001 (5)",
     1,
     {kMonitorFile}},
    {"AddPortRefused",
     {Op::SendXcvData, "ScrivantoPort", 87},
     "Printer installation error 2 -1002 (87)",
     1,
     {kMonitorFile}},
    {"DriverDirectoryNotReturnedForCopy",
     {Op::PrinterDriverDirectory, "", 122},
     "Printer installation error 2 -1201 (122)",
     1,
     {kMonitorFile}},
    {"DriverFileNotCopied",
     {Op::CopyFileOver, "\\PSCRIPT.NTF", 32},
     "Printer installation error 2 -1202 (32)",
     1,
     {kMonitorFile}},
    {"DriverDirectoryNotReturnedForRegistration",
     {Op::PrinterDriverDirectory, "", 122, 1},
     "Printer installation error 2 -1401 (122)",
     1,
     // Without the directory the clean-up cannot find the staged copies either.
     WithStaged({kMonitorFile})},
    {"DriverRefused",
     {Op::AddDriver, "Scrivanto Virtual Printer", 5},
     "Printer installation error 2 -1402 (5)",
     1,
     {kMonitorFile}},
    {"PrinterRefused",
     {Op::AddLocalPrinter, "Scrivanto", 1802},
     "Printer installation error 2 -1601 (1802)",
     1,
     WithStaged({kMonitorFile})},
    {"PortKeyNotCreated",
     {Op::CreateKey, "Ports\\ScrivantoPort", 5},
     "Could not access the port registry settings",
     1,
     {kMonitorFile}},
    {"CommandNotWritten",
     {Op::SetValue, "Command", 5},
     "Could not write the port registry settings (1)",
     1,
     {kMonitorFile}},
    {"DelayNotWritten",
     {Op::SetValue, "Delay", 5},
     "Could not write the port registry settings (2)",
     1,
     {kMonitorFile}},
    {"RunUserNotWritten",
     {Op::SetValue, "RunUser", 5},
     "Could not write the port registry settings (3)",
     1,
     {kMonitorFile}},
    {"ShowWindowNotWritten",
     {Op::SetValue, "ShowWindow", 5},
     "Could not write the port registry settings (4)",
     1,
     {kMonitorFile}},
    {"FinalOpenFails",
     {Op::OpenPrinterHandle, "Scrivanto", 5, 0, 1},
     "Could not open the printer for setting paths (1)",
     1,
     {kMonitorFile}},
    {"MonitorFileNotCopied",
     {Op::CopyFileOver, "DriverFiles\\Tavrolmonnt.dll", 5},
     "Printer installation error 1 -2002 (5)",
     1,
     {}},
    // Leftover staged copies do not make the installation fail.
    {"StagedCopiesNotDeleted",
     {Op::PrinterDriverDirectory, "", 122, 2},
     "",
     0,
     WithStaged(kInstalled)},
};

class InstallFailureTest : public ::testing::TestWithParam<InstallFailure> {};

TEST_P(InstallFailureTest, ShowsItsMessageAndUndoesWhatItSays) {
    const InstallFailure& row = GetParam();
    SimulatedSpooler spooler;
    spooler.PlaceInstallationFiles();
    spooler.AddFault(row.fault);

    // Not fatal, so a wrong result still lets the box and the remaining objects be reported.
    EXPECT_EQ(CallExport(Export::InstallPrinter, spooler), row.result);

    if (row.message[0] == '\0') {
        EXPECT_TRUE(spooler.shownErrors.empty());
    } else {
        // Must be an ASSERT, because the lines below index the first error.
        ASSERT_EQ(spooler.shownErrors.size(), 1u);
        EXPECT_EQ(spooler.shownErrors[0].text, row.message);
        EXPECT_EQ(spooler.shownErrors[0].caption, "Installing printer");
        // The box must belong to the window given to the export; kOwner is what is expected when
        // CallExport gets no owner.
        EXPECT_EQ(spooler.shownErrors[0].owner, kOwner);
    }
    EXPECT_EQ(spooler.Objects(), row.remaining);
}

INSTANTIATE_TEST_SUITE_P(EachStep, InstallFailureTest, ::testing::ValuesIn(kInstallFailures),
                         [](const auto& info) { return info.param.name; });

TEST(InstallPrinterTest, InstallsInOrderAndLeavesNoStagedCopies) {
    SimulatedSpooler spooler;
    spooler.PlaceInstallationFiles();

    ASSERT_EQ(CallExport(Export::InstallPrinter, spooler), 0);

    EXPECT_TRUE(spooler.shownErrors.empty());
    EXPECT_EQ(spooler.Objects(), kInstalled);
    // The log also holds copies, queries and closes. Only the calls that register or configure
    // something are kept, in their original order, so the test does not depend on the rest.
    std::vector<std::string> milestones;
    for (const std::string& call : spooler.calls) {
        // The space after "AddPrinter" matters: without it an AddPrinterDriver call would match
        // two prefixes and be listed twice. "OpenPrinter Scrivanto" likewise leaves out the
        // opening of ",XcvMonitor ScrivantoPort".
        for (const char* step : {"AddMonitor", "XcvData", "AddPrinterDriver", "AddPrinter ",
                                 "RegCreateKey", "RegSetValue", "OpenPrinter Scrivanto"}) {
            if (call.starts_with(step)) milestones.push_back(call);
        }
    }
    // The order follows the dependencies: the port is added through the monitor, and the printer
    // names both the port and the driver, so it comes after them. The port's registry values are
    // written next, and the printer is opened last.
    EXPECT_EQ(milestones,
              (std::vector<std::string>{
                  "AddMonitor ScrivantoPort Windows NT x86 Tavrolmonnt.dll",
                  "XcvData AddPort ScrivantoPort", "AddPrinterDriver Scrivanto Virtual Printer",
                  "AddPrinter Scrivanto",
                  "RegCreateKey SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\ScrivantoPort"
                  "\\Ports\\ScrivantoPort",
                  "RegSetValue Command", "RegSetValue Delay", "RegSetValue RunUser",
                  "RegSetValue ShowWindow", "OpenPrinter Scrivanto all"}));
    // The handle from the final open must be closed again, with nothing done after it.
    EXPECT_EQ(spooler.calls.back(), "ClosePrinter Scrivanto");
}

TEST(InstallPrinterTest, PrinterJoinsDriverAndPortAsADirectRawQueue) {
    SimulatedSpooler spooler;
    Install(spooler);

    ASSERT_EQ(spooler.printers.size(), 1u);
    const PrinterRecord& printer = spooler.printers[0];
    EXPECT_EQ(printer.printerName, "Scrivanto");
    EXPECT_EQ(printer.portName, "ScrivantoPort");
    EXPECT_EQ(printer.driverName, "Scrivanto Virtual Printer");
    EXPECT_EQ(printer.printProcessor, "WinPrint");
    EXPECT_EQ(printer.dataType, "RAW");
    // The value 2 is the direct attribute of the Windows print API: jobs go straight to the port
    // instead of being spooled first.
    EXPECT_EQ(printer.attributes, 2u);
    // at() throws if the port was never added, which fails the test as well.
    EXPECT_EQ(spooler.ports.at("ScrivantoPort"), "ScrivantoPort");
}

TEST(InstallPrinterTest, CopiesDriverFilesUntilTheFirstMissingOneThenDeletesTheCopies) {
    SimulatedSpooler spooler;
    spooler.PlaceInstallationFiles();
    // Removes a source file from the middle of the list instead of planting a fault, so the copy
    // fails by itself with code 2, file not found, which shows up in the message below.
    spooler.files.erase(std::string(SimulatedSpooler::kInstallFolder) + "DriverFiles\\PSCRIPT.HLP");

    EXPECT_EQ(CallExport(Export::InstallPrinter, spooler), 1);

    ASSERT_EQ(spooler.shownErrors.size(), 1u);
    EXPECT_EQ(spooler.shownErrors[0].text, "Printer installation error 2 -1202 (2)");
    std::vector<std::string> copied;
    // The folder filter keeps out the copy of the monitor DLL, which goes to the system folder.
    // Attempts are logged even when they fail, so two good copies and one failed one give three.
    std::ranges::copy_if(spooler.calls, std::back_inserter(copied), [](const std::string& c) {
        return c.starts_with("CopyFile") && c.find("W32X86") != std::string::npos;
    });
    EXPECT_EQ(copied.size(), 3u);  // PSCRIPT5.DLL, PS5UI.DLL, then the failing PSCRIPT.HLP
    // The two copies that succeeded must be gone again, leaving just the monitor file.
    EXPECT_EQ(spooler.Objects(), Objects{kMonitorFile});
}

// Where the monitor DLL is installed. Tests insert this path beforehand to play a monitor file
// left by an earlier installation, which is what leads to the restart of the Spooler.
const std::string kSystemMonitorFile =
    std::string(SimulatedSpooler::kSystemFolder) + "\\Tavrolmonnt.dll";

TEST(InstallPrinterTest, ReplacingAMonitorFileWaitsForTheSpoolerToStopAndToRun) {
    SimulatedSpooler spooler;
    spooler.PlaceInstallationFiles();
    spooler.files.insert(kSystemMonitorFile);

    ASSERT_EQ(CallExport(Export::InstallPrinter, spooler), 0);

    // The check for an old file marks where the restart begins; whatever was logged before it does
    // not matter here.
    const auto first = std::ranges::find(spooler.calls, "PathFileExists " + kSystemMonitorFile);
    ASSERT_NE(first, spooler.calls.end());
    // Takes the 24 calls after the check, as many as the list below holds. A step added to or
    // dropped from the sequence changes both the list and the 25.
    const std::vector<std::string> restart(first + 1, first + 25);
    // The old file is deleted between stop and start, while the Spooler cannot be holding it, and
    // the monitor is registered only once the Spooler runs again. Each wait asks three times and
    // sleeps twice: two answers are still pending and the third shows the state wanted. Both
    // service handles are closed before the next step.
    EXPECT_EQ(restart,
              (std::vector<std::string>{
                  "OpenSCManager",
                  "OpenService Spooler stop",
                  "ControlService stop Spooler",
                  "QueryServiceStatus Spooler",
                  "Sleep 100",
                  "QueryServiceStatus Spooler",
                  "Sleep 100",
                  "QueryServiceStatus Spooler",
                  "CloseServiceHandle Spooler",
                  "CloseServiceHandle manager",
                  "DeleteFile " + kSystemMonitorFile,
                  "OpenSCManager",
                  "OpenService Spooler start",
                  "StartService Spooler",
                  "QueryServiceStatus Spooler",
                  "Sleep 100",
                  "QueryServiceStatus Spooler",
                  "Sleep 100",
                  "QueryServiceStatus Spooler",
                  "CloseServiceHandle Spooler",
                  "CloseServiceHandle manager",
                  "CopyFile C:\\Program Files\\Scrivanto\\DriverFiles\\Tavrolmonnt.dll -> " +
                      kSystemMonitorFile,
                  "AddMonitor ScrivantoPort Windows NT x86 Tavrolmonnt.dll",
                  "OpenPrinter ,XcvMonitor ScrivantoPort administer server"}));
    EXPECT_TRUE(spooler.spoolerRunning);
}

TEST(InstallPrinterTest, SpoolerServiceThatDoesNotExistIsNeitherStoppedNorWaitedFor) {
    SimulatedSpooler spooler;
    spooler.PlaceInstallationFiles();
    spooler.files.insert(kSystemMonitorFile);
    // Code 1060 means that the service does not exist, so there is nothing to stop and the
    // installation goes on. Any other refusal to open it, such as 5 in kRestartFailures, ends the
    // installation.
    spooler.AddFault({Op::OpenServiceByName, "Spooler", 1060});

    ASSERT_EQ(CallExport(Export::InstallPrinter, spooler), 0);

    EXPECT_EQ(std::ranges::count(spooler.calls, "Sleep 100"), 0);
    // The old file still has to be replaced, even without a restart.
    EXPECT_EQ(std::ranges::count(spooler.calls, "DeleteFile " + kSystemMonitorFile), 1);
    EXPECT_EQ(std::ranges::count(spooler.calls, "ControlService stop Spooler"), 0);
}

// An old monitor in use by the Spooler, which refuses to let it go one way or
// another: the installation stops before registering anything.
struct RestartFailure {
    const char* name;
    // Empty for NeverStops, where no call fails and the wait itself has to give up.
    std::optional<Fault> fault;
    // How many status queries answer "pending" before the Spooler reaches the state asked for: 2
    // gives a short wait, 1000000 one that outlasts the limit.
    int pendingPolls;
    const char* message;
    bool deleted;  // the old file was deleted before the Spooler failed to start
};

// Every row ends in -2004 and differs in the code in parentheses, which is that of the fault.
// NeverStops has no fault, so its 1053 comes from the time-out. Only StartRefused gets past the
// stop, hence it alone has the old file deleted.
const RestartFailure kRestartFailures[] = {
    {"ManagerNotOpened", Fault{Op::OpenServiceManager, "", 5}, 2,
     "Printer installation error 1 -2004 (5)", false},
    {"ServiceAccessDenied", Fault{Op::OpenServiceByName, "Spooler", 5}, 2,
     "Printer installation error 1 -2004 (5)", false},
    {"StopRefused", Fault{Op::StopService, "Spooler", 1051}, 2,
     "Printer installation error 1 -2004 (1051)", false},
    {"NeverStops", std::nullopt, 1000000, "Printer installation error 1 -2004 (1053)", false},
    {"StateNotReadable", Fault{Op::QueryServiceStatus, "Spooler", 6}, 2,
     "Printer installation error 1 -2004 (6)", false},
    {"StartRefused", Fault{Op::StartService, "Spooler", 1058}, 2,
     "Printer installation error 1 -2004 (1058)", true},
};

class RestartFailureTest : public ::testing::TestWithParam<RestartFailure> {};

TEST_P(RestartFailureTest, StopsBeforeTheMonitorIsRegistered) {
    const RestartFailure& row = GetParam();
    SimulatedSpooler spooler;
    spooler.PlaceInstallationFiles();
    spooler.files.insert(kSystemMonitorFile);
    spooler.spoolerPendingPolls = row.pendingPolls;
    if (row.fault) spooler.AddFault(*row.fault);

    EXPECT_EQ(CallExport(Export::InstallPrinter, spooler), 1);

    ASSERT_EQ(spooler.shownErrors.size(), 1u);
    EXPECT_EQ(spooler.shownErrors[0].text, row.message);
    // When the Spooler could not be stopped, the old monitor file must still be in place.
    EXPECT_EQ(spooler.files.contains(kSystemMonitorFile), !row.deleted);
    // The CopyFile prefix covers the driver files as well as the monitor, so this also shows that
    // no staging took place.
    EXPECT_EQ(std::ranges::count_if(spooler.calls,
                                    [](const std::string& c) {
                                        return c.starts_with("AddMonitor") ||
                                               c.starts_with("CopyFile");
                                    }),
              0);
    // The wait is bounded: about 30 seconds of 100-millisecond polls at most.
    EXPECT_LE(std::ranges::count(spooler.calls, "Sleep 100"), 2 * 301);
}

INSTANTIATE_TEST_SUITE_P(EachRefusal, RestartFailureTest, ::testing::ValuesIn(kRestartFailures),
                         [](const auto& info) { return info.param.name; });

TEST(InstallPrinterTest, OldMonitorThatCannotBeReplacedIsNeverRegistered) {
    SimulatedSpooler spooler;
    spooler.PlaceInstallationFiles();
    spooler.files.insert(kSystemMonitorFile);
    // A locked file refuses to be replaced even though the Spooler has stopped, as if another
    // program held it. The 32 in the message below is the Windows code for a sharing violation.
    spooler.lockedFiles.insert(kSystemMonitorFile);

    EXPECT_EQ(CallExport(Export::InstallPrinter, spooler), 1);

    ASSERT_EQ(spooler.shownErrors.size(), 1u);
    EXPECT_EQ(spooler.shownErrors[0].text, "Printer installation error 1 -2002 (32)");
    // Registering here would put the old DLL into service under the new installation.
    EXPECT_TRUE(spooler.monitors.empty());
    // The failed replacement must not leave the system with printing stopped.
    EXPECT_TRUE(spooler.spoolerRunning);
}

// What differs between a 32-bit and a 64-bit system; the test body is the same for both.
struct Architecture {
    const char* name;
    bool windows64;
    // Expected in the registration of the monitor, in the driver record and in the removal of the
    // monitor alike.
    const char* environment;
    // Relative to the installation folder. The destination is the same on both systems, so only
    // the source tells which DLL was installed.
    const char* monitorSource;
    const char* driverFolder;
};

const Architecture kArchitectures[] = {
    {"Windows32", false, "Windows NT x86", "DriverFiles\\Tavrolmonnt.dll",
     SimulatedSpooler::kDriverFolder},
    {"Windows64", true, "Windows x64", "DriverFiles\\x64\\Tavrolmonnt.dll",
     SimulatedSpooler::kDriverFolderX64},
};

class ArchitectureTest : public ::testing::TestWithParam<Architecture> {};

TEST_P(ArchitectureTest, InstallsAndRemovesTheMonitorAndDriverOfTheSystem) {
    const Architecture& row = GetParam();
    SimulatedSpooler spooler;
    spooler.windows64 = row.windows64;
    spooler.PlaceInstallationFiles();

    ASSERT_EQ(CallExport(Export::InstallPrinter, spooler), 0);

    const std::string env = row.environment;
    // Counts the exact call, source and destination together, so copying the DLL of the other
    // architecture gives 0 and fails.
    EXPECT_EQ(std::ranges::count(spooler.calls, "CopyFile C:\\Program Files\\Scrivanto\\" +
                                                    std::string(row.monitorSource) + " -> " +
                                                    kSystemMonitorFile),
              1);
    EXPECT_EQ(
        std::ranges::count(spooler.calls, "AddMonitor ScrivantoPort " + env + " Tavrolmonnt.dll"),
        1);
    const DriverRecord& driver = spooler.drivers.at("Scrivanto Virtual Printer");
    EXPECT_EQ(driver.environment, env);
    EXPECT_EQ(driver.driverPath, std::string(row.driverFolder) + "\\PSCRIPT5.DLL");

    // Clears only the log, so the count below sees the removal alone. The installed objects stay
    // for RemovePrinter to take away.
    spooler.calls.clear();
    ASSERT_EQ(CallExport(Export::RemovePrinter, spooler), 0);
    // Unlike the clean-up after a failed installation, a removal takes the monitor file as well.
    EXPECT_EQ(spooler.Objects(), Objects{});
    EXPECT_EQ(std::ranges::count(spooler.calls, "DeleteMonitor " + env + " ScrivantoPort"), 1);
}

INSTANTIATE_TEST_SUITE_P(BothSystems, ArchitectureTest, ::testing::ValuesIn(kArchitectures),
                         [](const auto& info) { return info.param.name; });

TEST(InstallPrinterTest, MonitorStillRegisteredStopsAtTheMonitorStep) {
    SimulatedSpooler spooler;
    spooler.PlaceInstallationFiles();
    spooler.files.insert(kSystemMonitorFile);
    // With the monitor already registered, AddMonitor refuses by itself with 3006, so no fault is
    // planted.
    spooler.monitors["ScrivantoPort"] = "Tavrolmonnt.dll";

    EXPECT_EQ(CallExport(Export::InstallPrinter, spooler), 1);

    ASSERT_EQ(spooler.shownErrors.size(), 1u);
    EXPECT_EQ(spooler.shownErrors[0].text, "Printer installation error 1 -2003 (3006)");
    // The file was replaced with a restart, and nothing after the monitor was touched.
    EXPECT_EQ(std::ranges::count(spooler.calls, "StartService Spooler"), 1);
    // The monitor was there before this installation, so the clean-up must not remove it.
    EXPECT_EQ(spooler.Objects(), (Objects{kMonitorFile, kMonitor}));
    // Adding the port begins by opening the monitor with OpenPrinter, so no such call means that
    // the port step was never reached.
    EXPECT_EQ(std::ranges::count_if(
                  spooler.calls, [](const std::string& c) { return c.starts_with("OpenPrinter"); }),
              0);
}

TEST(InstallPrinterTest, LibraryPathWithoutBackslashIsRefused) {
    SimulatedSpooler spooler;
    spooler.PlaceInstallationFiles();
    // The call succeeds but yields no folder to find the driver files in. That has its own
    // message, distinct from the "Cannot retrieve path" shown when the call itself fails.
    spooler.moduleFileName = "Kestrum.dll";

    EXPECT_EQ(CallExport(Export::InstallPrinter, spooler), 1);

    ASSERT_EQ(spooler.shownErrors.size(), 1u);
    EXPECT_EQ(spooler.shownErrors[0].text, "Error while retrieving path");
    EXPECT_EQ(spooler.Objects(), Objects{});
}

TEST(InstallPrinterTest, ProgramPathWithSpacesIsStoredUnquoted) {
    SimulatedSpooler spooler;
    Install(spooler);

    // kPortKey carries a four-character prefix that the keys of the simulated registry do not
    // have.
    const auto& values = spooler.registry.at(kPortKey.substr(4));
    const std::string command = "C:\\Program Files\\Scrivanto\\Scrivanto.exe";
    // Compared byte for byte, with the terminating zero as part of the data: 40 characters give 41
    // bytes. Quotes around the path would make it 43 and fail.
    std::vector<std::uint8_t> expected(command.begin(), command.end());
    expected.push_back(0);
    EXPECT_EQ(values.at("Command").type, RegistryType::String);
    EXPECT_EQ(values.at("Command").data, expected);
}

TEST(InstallPrinterTest, NullOwnerWindowAndAnyIgnoredArgumentsStillInstall) {
    SimulatedSpooler spooler;
    spooler.PlaceInstallationFiles();
    // The owner can be seen only on an error box, so a late step is made to fail in order to get
    // one; that is why the result is 1.
    spooler.AddFault({Op::AddLocalPrinter, "Scrivanto", 5});

    EXPECT_EQ(CallExport(Export::InstallPrinter, spooler, nullptr), 1);

    ASSERT_EQ(spooler.shownErrors.size(), 1u);
    EXPECT_EQ(spooler.shownErrors[0].owner, nullptr);
}

TEST(InstallSpoolerObjectsTest, RefusesAnEmptyPrinterNameOrDriverFilesFolder) {
    // The list of driver files ends with a null pointer.
    const char* const files[] = {"A.DLL", nullptr};
    SimulatedSpooler spooler;
    CPrinterInstaller unnamed("", "ScrivantoPort", "D", "H", files, spooler);
    // The folder is valid here, so -2 can come only from the empty printer name. Removal refuses
    // it with the same value.
    EXPECT_EQ(unnamed.InstallSpoolerObjects("C:\\DriverFiles", nullptr), -2);
    EXPECT_EQ(unnamed.RemoveSpoolerObjects(nullptr), -2);

    CPrinterInstaller named("P", "ScrivantoPort", "D", "H", files, spooler);
    EXPECT_EQ(named.InstallSpoolerObjects("", nullptr), -1);
    // No system call failed, so there is no error code to pass on.
    EXPECT_EQ(named.m_detail, 0);
    // Covers all three refusals above: the arguments are checked before the system is touched.
    EXPECT_TRUE(spooler.calls.empty());
}

}  // namespace
}  // namespace kestrum::testing
