// SPDX-License-Identifier: AGPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstring>

#include "ansi_text.h"
#include "port_settings.h"
#include "printer_installer.h"
#include "simulated_spooler.h"

namespace kestrum::testing {
namespace {

// Checks what the installer builds and records: its first-failure status, the driver record, the
// port settings and the request that creates a port. The tests with an installer get it from
// MakeInstaller, bound to a simulated spooler declared before it, because the installer works on
// that spooler in later calls. Most expectations are written as exact strings, sizes or bytes, so
// a change in layout shows up here even where the simulation would accept it. The backslash search
// and the port settings are plain functions and need no spooler.
const char* const kFiles[] = {"PSCRIPT5.DLL", "PS5UI.DLL",    "PSCRIPT.HLP", "ScrivantoPRN.PPD",
                              "PSCRIPT.NTF",  "PSCRPTFE.NTF", nullptr};

CPrinterInstaller MakeInstaller(SimulatedSpooler& spooler) {
    return CPrinterInstaller("Scrivanto", "ScrivantoPort", "Scrivanto Virtual Printer",
                             "Scrivanto_Driver0101", kFiles, spooler);
}

TEST(InstallerRecordTest, StartsWithTheGivenNamesAndNoStatus) {
    SimulatedSpooler spooler;
    const CPrinterInstaller installer = MakeInstaller(spooler);
    EXPECT_EQ(installer.m_monitorName, "Local Port");
    // The null pointer that ends kFiles is the end mark and must not become a seventh entry.
    EXPECT_EQ(installer.m_driverFiles,
              (std::vector<std::string>{"PSCRIPT5.DLL", "PS5UI.DLL", "PSCRIPT.HLP",
                                        "ScrivantoPRN.PPD", "PSCRIPT.NTF", "PSCRPTFE.NTF"}));
    EXPECT_EQ(installer.m_status, 0);
    EXPECT_EQ(installer.m_detail, 0);
    EXPECT_FALSE(installer.m_statusSet);
    EXPECT_EQ(installer.m_ownerWindow, nullptr);
}

// SetStatus keeps code and detail together as a pair: after (-1202, 2), the later (-1301, 5)
// changes neither. Only ResetStatus makes room for a new pair.
TEST(InstallerRecordTest, FirstFailureWinsUntilReset) {
    SimulatedSpooler spooler;
    CPrinterInstaller installer = MakeInstaller(spooler);
    installer.SetStatus(-1202, 2);
    installer.SetStatus(-1301, 5);
    EXPECT_EQ(installer.m_status, -1202);
    EXPECT_EQ(installer.m_detail, 2);

    installer.ResetStatus();
    installer.SetStatus(-1501, 3001);
    EXPECT_EQ(installer.m_status, -1501);
    EXPECT_EQ(installer.m_detail, 3001);
}

TEST(InstallerRecordTest, CleanUpFailureAfterAFailedStepKeepsTheFirstCode) {
    SimulatedSpooler spooler;
    spooler.PlaceInstallationFiles();
    // The monitor and its DLL are in place beforehand, and the installer is given that monitor's
    // name below, so the driver is the first thing to fail.
    spooler.files.insert(std::string(SimulatedSpooler::kSystemFolder) + "\\Tavrolmonnt.dll");
    spooler.monitors["ScrivantoPort"] = "Tavrolmonnt.dll";
    CPrinterInstaller installer = MakeInstaller(spooler);
    installer.m_monitorName = "ScrivantoPort";
    // Adding the driver fails, then so does the directory look-up of the clean-up.
    spooler.AddFault({Op::AddDriver, "", 5});
    spooler.AddFault({Op::PrinterDriverDirectory, "", 122, 2});

    EXPECT_EQ(installer.InstallSpoolerObjects("C:\\Program Files\\Scrivanto\\DriverFiles", nullptr),
              -1402);
    // The detail must come from the same failure as the code: 5 from AddDriver, not 122 from the
    // look-up that failed during the clean-up.
    EXPECT_EQ(installer.m_detail, 5);
}

TEST(FindLastBackslashTest, SkipsTrailBytesOfDoubleByteCharacters) {
    // Shift-JIS lead bytes; 0x83 0x5C is the katakana "so", whose trail byte is a backslash.
    const auto shiftJisLead = [](char c) {
        // Plain char may be signed; 0x83 would then be negative and miss both ranges.
        const auto b = static_cast<unsigned char>(c);
        return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    };
    EXPECT_EQ(FindLastBackslash("C:\\Kestrum.dll", shiftJisLead), 2u);
    // The backslashes stand at 2 and 4. The 0x5C byte at 6 follows the lead byte at 5, so it
    // belongs to that character and 4 is the answer.
    EXPECT_EQ(FindLastBackslash("C:\\A\\\x83\x5C.dll", shiftJisLead), 4u);
    EXPECT_EQ(FindLastBackslash("\x83\x5C.dll", shiftJisLead), std::nullopt);
    EXPECT_EQ(FindLastBackslash("Kestrum.dll", shiftJisLead), std::nullopt);
    // A lead byte at the very end has no trail byte to swallow.
    EXPECT_EQ(FindLastBackslash("C:\\\x83", shiftJisLead), 2u);
}

TEST(DriverRecordTest, HoldsFullPathsOfTheMainFilesAndBareDependentNames) {
    SimulatedSpooler spooler;
    const CPrinterInstaller installer = MakeInstaller(spooler);
    // With or without a trailing backslash, the directory must give the same paths, with exactly
    // one separator before the file name.
    for (const char* directory : {"C:\\D", "C:\\D\\"}) {
        const DriverRecord record = installer.BuildDriverRecord(directory);
        EXPECT_EQ(record.version, 3u);
        EXPECT_EQ(record.name, "Scrivanto Virtual Printer");
        EXPECT_EQ(record.environment, "Windows NT x86");
        EXPECT_EQ(record.driverPath, "C:\\D\\PSCRIPT5.DLL");
        EXPECT_EQ(record.dataFile, "C:\\D\\ScrivantoPRN.PPD");
        EXPECT_EQ(record.configFile, "C:\\D\\PS5UI.DLL");
        EXPECT_EQ(record.helpFile, "C:\\D\\PSCRIPT.HLP");
        EXPECT_EQ(record.defaultDataType, "");
        EXPECT_EQ(record.driverVersion, 0x0000000200000000ull);
        EXPECT_EQ(record.manufacturer, "Tavrol");
        EXPECT_EQ(record.hardwareId, "Scrivanto_Driver0101");
        EXPECT_EQ(record.provider, "Tavrol");

        // Each name carries its own zero and one more zero ends the list. The array is copied by
        // its size, because a string function would stop after the first name.
        const char block[] =
            "PSCRIPT5.DLL\0PS5UI.DLL\0PSCRIPT.HLP\0ScrivantoPRN.PPD\0PSCRIPT.NTF\0PSCRPTFE.NTF\0";
        // sizeof counts the literal's own final zero: the block's closing zero.
        EXPECT_EQ(record.dependentFiles, std::vector<char>(block, block + sizeof block));
        // The six name lengths add up to 71; six terminators and the closing zero make 78 bytes.
        EXPECT_EQ(record.dependentFiles.size(), 12u + 9 + 11 + 16 + 11 + 12 + 6 + 1);
    }
}

TEST(PortSettingsTest, FourValuesWithTheirTypesAndSizes) {
    const std::vector<PortSetting> settings = PortSettings("C:\\My Apps\\Scrivanto.exe");
    ASSERT_EQ(settings.size(), 4u);

    const std::string command = "C:\\My Apps\\Scrivanto.exe";
    EXPECT_EQ(settings[0].name, "Command");
    EXPECT_EQ(settings[0].type, RegistryType::String);
    // The registry data of a string includes its terminating zero, hence one byte more than the
    // text.
    EXPECT_EQ(settings[0].data.size(), command.size() + 1);
    EXPECT_EQ(std::memcmp(settings[0].data.data(), command.c_str(), command.size() + 1), 0);

    const std::pair<const char*, std::uint32_t> numbers[] = {
        {"Delay", 300}, {"RunUser", 1}, {"ShowWindow", 0}};
    for (std::size_t i = 0; i < 3; ++i) {
        // Entry 0 is the command string, so the three numbers start at entry 1.
        const PortSetting& setting = settings[i + 1];
        EXPECT_EQ(setting.name, numbers[i].first);
        EXPECT_EQ(setting.type, RegistryType::Dword);
        // An assertion rather than an expectation, since the copy below reads four bytes whatever
        // the size is.
        ASSERT_EQ(setting.data.size(), 4u);
        std::uint32_t value = 0;
        std::memcpy(&value, setting.data.data(), 4);
        EXPECT_EQ(value, numbers[i].second);
    }
    EXPECT_EQ(static_cast<std::uint32_t>(RegistryType::String), 1u);  // REG_SZ
    EXPECT_EQ(static_cast<std::uint32_t>(RegistryType::Dword), 4u);   // REG_DWORD
}

TEST(PortSettingsTest, KeyNamesMonitorAndPort) {
    EXPECT_EQ(PortSettingsKeyPath("ScrivantoPort", "ScrivantoPort"),
              "SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\ScrivantoPort\\Ports\\"
              "ScrivantoPort");
}

TEST(CreatePortTest, SendsThePortNameInUtf16WithItsTerminatingZero) {
    // Keeps the raw bytes of the request. The ordinary simulated printer decodes them and cuts the
    // text at the first zero, so it would not show whether the terminator was sent.
    class RecordingSpooler : public SimulatedSpooler {
    public:
        std::unique_ptr<PrinterSession> OpenPrinterHandle(const std::string& name,
                                                          PrinterAccess access) override {
            class Session : public PrinterSession {
            public:
                explicit Session(std::vector<std::uint8_t>& sent) : m_sent(sent) {}
                bool SendXcvData(const std::u16string&,
                                 const std::vector<std::uint8_t>& in) override {
                    m_sent = in;
                    return true;
                }
                bool DeletePrinter() override { return false; }

            private:
                // Refers to the spooler's own buffer, so the bytes are still there after
                // CreatePort has let go of the session.
                std::vector<std::uint8_t>& m_sent;
            };
            opened = name;
            openedAccess = access;
            return std::make_unique<Session>(sent);
        }
        std::string opened;
        // Starts with a value other than the expected one, so the check below passes only if the
        // call really asked for server administration.
        PrinterAccess openedAccess = PrinterAccess::All;
        std::vector<std::uint8_t> sent;
    };
    RecordingSpooler spooler;
    CPrinterInstaller installer = MakeInstaller(spooler);
    installer.m_monitorName = "ScrivantoPort";

    ASSERT_TRUE(installer.CreatePort());

    EXPECT_EQ(spooler.opened, ",XcvMonitor ScrivantoPort");
    EXPECT_EQ(spooler.openedAccess, PrinterAccess::AdministerServer);
    const std::string port = "ScrivantoPort";
    // Thirteen characters of two bytes plus a two-byte terminator give 28 bytes. The low byte
    // comes first, and the high byte is zero for these ASCII letters; bytes 26 and 27 are the
    // terminator.
    ASSERT_EQ(spooler.sent.size(), port.size() * 2 + 2);
    for (std::size_t i = 0; i < port.size(); ++i) {
        EXPECT_EQ(spooler.sent[2 * i], static_cast<std::uint8_t>(port[i]));
        EXPECT_EQ(spooler.sent[2 * i + 1], 0);
    }
    EXPECT_EQ(spooler.sent[26], 0);
    EXPECT_EQ(spooler.sent[27], 0);
}

}  // namespace
}  // namespace kestrum::testing
