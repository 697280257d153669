// SPDX-License-Identifier: AGPL-3.0-or-later
// The Windows records handed to AddPrinterDriverA and AddPrinterA, field by field.
#include <gtest/gtest.h>

#include <cstring>

#include "driver_info.h"

namespace kestrum::testing {
namespace {

// Gives each text its own recognisable value where it can, so a swapped pointer shows up;
// manufacturer and provider share one, so a swap of those two would pass.
TEST(DriverInfo6Test, CarriesEveryFieldOfTheRecordAndNullsTheRest) {
    DriverRecord record;
    record.version = 3;
    record.name = "Scrivanto Virtual Printer";
    record.environment = "Windows NT x86";
    record.driverPath = "C:\\D\\PSCRIPT5.DLL";
    record.dataFile = "C:\\D\\ScrivantoPRN.PPD";
    record.configFile = "C:\\D\\PS5UI.DLL";
    record.helpFile = "C:\\D\\PSCRIPT.HLP";
    // A list of null-terminated names closed by an extra null: "A", "B", then the end, five bytes
    // in all.
    record.dependentFiles = {'A', '\0', 'B', '\0', '\0'};
    // The high half is 2 and the low half 0, so a version cut to 32 bits would arrive as 0 and
    // fail the check.
    record.driverVersion = 0x0000000200000000ull;
    record.manufacturer = "Tavrol";
    record.hardwareId = "Scrivanto_Driver0101";
    record.provider = "Tavrol";

    win32::DriverInfo6 info(record);
    const DRIVER_INFO_6A& d = *info.Get();
    EXPECT_EQ(d.cVersion, 3u);
    EXPECT_STREQ(d.pName, "Scrivanto Virtual Printer");
    EXPECT_STREQ(d.pEnvironment, "Windows NT x86");
    EXPECT_STREQ(d.pDriverPath, "C:\\D\\PSCRIPT5.DLL");
    EXPECT_STREQ(d.pDataFile, "C:\\D\\ScrivantoPRN.PPD");
    EXPECT_STREQ(d.pConfigFile, "C:\\D\\PS5UI.DLL");
    EXPECT_STREQ(d.pHelpFile, "C:\\D\\PSCRIPT.HLP");
    // Compares all five bytes, since a string comparison would stop at the null after "A" and miss
    // "B" and the closing null.
    EXPECT_EQ(std::memcmp(d.pDependentFiles, "A\0B\0\0", 5), 0);
    EXPECT_EQ(d.pMonitorName, nullptr);
    // The default data type must be an empty string, while the other members the record doesn't
    // supply must be null.
    ASSERT_NE(d.pDefaultDataType, nullptr);
    EXPECT_STREQ(d.pDefaultDataType, "");
    EXPECT_EQ(d.pszzPreviousNames, nullptr);
    EXPECT_EQ(d.ftDriverDate.dwLowDateTime, 0u);
    EXPECT_EQ(d.ftDriverDate.dwHighDateTime, 0u);
    EXPECT_EQ(d.dwlDriverVersion, 0x0000000200000000ull);
    EXPECT_STREQ(d.pszMfgName, "Tavrol");
    EXPECT_EQ(d.pszOEMUrl, nullptr);
    EXPECT_STREQ(d.pszHardwareID, "Scrivanto_Driver0101");
    EXPECT_STREQ(d.pszProvider, "Tavrol");
}

TEST(PrinterInfo2Test, NamesDriverPortProcessorAndTypeAndLeavesTheRestEmpty) {
    // The temporary record is gone after this statement, so the checks below also depend on `info`
    // keeping what it needs. The final 2 is the attribute value, equal to
    // PRINTER_ATTRIBUTE_DIRECT.
    win32::PrinterInfo2 info(PrinterRecord{"Scrivanto", "ScrivantoPort",
                                           "Scrivanto Virtual Printer", "WinPrint", "RAW", 2});
    const PRINTER_INFO_2A& p = *info.Get();
    EXPECT_EQ(p.pServerName, nullptr);
    EXPECT_STREQ(p.pPrinterName, "Scrivanto");
    EXPECT_STREQ(p.pPortName, "ScrivantoPort");
    EXPECT_STREQ(p.pDriverName, "Scrivanto Virtual Printer");
    EXPECT_STREQ(p.pPrintProcessor, "WinPrint");
    EXPECT_STREQ(p.pDatatype, "RAW");
    EXPECT_EQ(p.Attributes, static_cast<DWORD>(PRINTER_ATTRIBUTE_DIRECT));
    for (LPSTR unset : {p.pShareName, p.pComment, p.pLocation, p.pSepFile, p.pParameters}) {
        EXPECT_EQ(unset, nullptr);
    }
    EXPECT_EQ(p.pDevMode, nullptr);
    EXPECT_EQ(p.pSecurityDescriptor, nullptr);
    // Four unsigned members checked at once: a nonzero one makes the sum nonzero, short of a
    // wraparound.
    EXPECT_EQ(p.Priority + p.DefaultPriority + p.StartTime + p.UntilTime, 0u);
}

}  // namespace
}  // namespace kestrum::testing
