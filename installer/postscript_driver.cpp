// SPDX-License-Identifier: AGPL-3.0-or-later
#include "platform/folder_paths.h"
#include "platform_errors.h"
#include "printer_installer.h"
#include "step_codes.h"

namespace kestrum {

namespace {

// Stages the PostScript driver's files in the spooler's driver directory, registers the driver
// from there and takes both back. CopyDriverFiles has to come before RegisterDriver, because the
// driver record points at the staged copies. The copying, registering and deleting all ask the
// spooler for the directory of the same environment, so they agree on the place. Failures are
// recorded as a status and not shown here.
constexpr std::size_t kDirectoryBuffer = 261;
constexpr std::size_t kRegisterDirectoryBuffer = 260;
constexpr std::uint32_t kDriverVersion = 3;
constexpr std::uint32_t kDeleteUnusedFiles = 1;
constexpr char kVendor[] = "Tavrol";

// Driver-record positions of the main files in the driver file list.
enum FileRole { kDriverFile = 0, kConfigFile = 1, kHelpFile = 2, kDataFile = 3 };

}  // namespace

// Stops at the first file that cannot be copied and leaves the earlier copies in place;
// InstallSpoolerObjects then clears them through DeleteStagedDriverFiles.
bool CPrinterInstaller::CopyDriverFiles(const std::string& driverFilesFolder) {
    const std::optional<std::string> directory =
        m_ops.PrinterDriverDirectory(m_environment, kDirectoryBuffer);
    if (!directory) {
        FailStep(step::kCopyDriverDirectory);
        return false;
    }
    for (const std::string& file : m_driverFiles) {
        if (!m_ops.CopyFileOver(PathInFolder(driverFilesFolder, file, kWindowsFolderSeparator),
                                PathInFolder(*directory, file, kWindowsFolderSeparator))) {
            FailStep(step::kCopyDriverFile);
            return false;
        }
    }
    return true;
}

bool CPrinterInstaller::DeleteStagedDriverFiles() {
    const std::optional<std::string> directory =
        m_ops.PrinterDriverDirectory(m_environment, kDirectoryBuffer);
    if (!directory) {
        FailStep(step::kStagedDriverDirectory);
        return false;
    }
    for (const std::string& file : m_driverFiles) {
        // The result is ignored, so one file that is absent or in use does not keep the others
        // from being deleted.
        m_ops.RemoveFile(PathInFolder(*directory, file, kWindowsFolderSeparator));
    }
    return true;
}

// Needs at least four driver files, since at() throws std::out_of_range for a missing position.
// The paths are full ones, while the dependent files are listed by bare name.
DriverRecord CPrinterInstaller::BuildDriverRecord(const std::string& driverDirectory) const {
    const auto inFolder = [&](std::size_t file) {
        return PathInFolder(driverDirectory, m_driverFiles.at(file), kWindowsFolderSeparator);
    };
    DriverRecord record;
    record.version = kDriverVersion;
    record.name = m_driverName;
    record.environment = m_environment;
    record.driverPath = inFolder(kDriverFile);
    record.dataFile = inFolder(kDataFile);
    record.configFile = inFolder(kConfigFile);
    record.helpFile = inFolder(kHelpFile);
    for (const std::string& file : m_driverFiles) {
        // Each name ends with a zero and one more zero closes the list. The names "A" and "BC"
        // become A, 0, B, C, 0, 0. An empty name would look like the end of the list.
        record.dependentFiles.insert(record.dependentFiles.end(), file.begin(), file.end());
        record.dependentFiles.push_back('\0');
    }
    record.dependentFiles.push_back('\0');
    // The upper 32 bits hold 2 and the lower 32 bits are zero. The 64-bit operand is needed, as
    // shifting a 32-bit value by 32 is undefined.
    record.driverVersion = std::uint64_t{2} << 32;
    record.manufacturer = kVendor;
    record.hardwareId = m_hardwareId;
    record.provider = kVendor;
    return record;
}

bool CPrinterInstaller::RegisterDriver() {
    const std::optional<std::string> directory =
        m_ops.PrinterDriverDirectory(m_environment, kRegisterDirectoryBuffer);
    if (!directory) {
        FailStep(step::kRegisterDriverDirectory);
        return false;
    }
    if (!m_ops.AddDriver(BuildDriverRecord(*directory))) {
        FailStep(step::kAddDriver);
        return false;
    }
    return true;
}

// Succeeds when the driver is deleted or was not registered at all, so it serves both as a
// rollback and for a repeated removal.
bool CPrinterInstaller::UnregisterDriver() {
    if (m_ops.DeleteDriverEx(m_environment, m_driverName, kDeleteUnusedFiles, kDriverVersion)) {
        return true;
    }
    PlatformError error = m_ops.LastError();
    // Spoolers without the extended deletion (Wine) reject it; the plain one
    // still removes the driver, leaving its files.
    if (error == platform_error::kInvalidParameter || error == platform_error::kNotSupported) {
        if (m_ops.DeleteDriver(m_environment, m_driverName)) return true;
        // Replaces the first error, so the checks below judge the plain deletion and not the
        // rejected extended one.
        error = m_ops.LastError();
    }
    if (IsObjectAlreadyGone(error, platform_error::kUnknownPrinterDriver)) return true;
    SetStatus(step::kDeleteDriver, static_cast<std::int32_t>(error));
    return false;
}

}  // namespace kestrum
