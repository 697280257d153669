// SPDX-License-Identifier: AGPL-3.0-or-later
#include "driver_info.h"

namespace kestrum::win32 {

// Builds the Windows structures for adding a driver or a printer from the installer's records.
// Each constructor first copies the record into m_record and then points m_info at those copies,
// so the pointers hold only while the object lives and m_record is left unchanged.
DriverInfo6::DriverInfo6(const DriverRecord& record) : m_record(record) {
    m_info.cVersion = m_record.version;
    m_info.pName = m_record.name.data();
    m_info.pEnvironment = m_record.environment.data();
    m_info.pDriverPath = m_record.driverPath.data();
    m_info.pDataFile = m_record.dataFile.data();
    m_info.pConfigFile = m_record.configFile.data();
    m_info.pHelpFile = m_record.helpFile.data();
    m_info.pDependentFiles = m_record.dependentFiles.data();
    m_info.pMonitorName = nullptr;
    m_info.pDefaultDataType = m_record.defaultDataType.data();  // "", not null
    m_info.pszzPreviousNames = nullptr;
    m_info.ftDriverDate = FILETIME{0, 0};
    m_info.dwlDriverVersion = m_record.driverVersion;
    m_info.pszMfgName = m_record.manufacturer.data();
    m_info.pszOEMUrl = nullptr;
    m_info.pszHardwareID = m_record.hardwareId.data();
    m_info.pszProvider = m_record.provider.data();
}

// Sets six fields only; the others keep the zero or null that m_info{} gave them before this body
// ran.
PrinterInfo2::PrinterInfo2(const PrinterRecord& record) : m_record(record) {
    m_info.pPrinterName = m_record.printerName.data();
    m_info.pPortName = m_record.portName.data();
    m_info.pDriverName = m_record.driverName.data();
    m_info.pPrintProcessor = m_record.printProcessor.data();
    m_info.pDatatype = m_record.dataType.data();
    m_info.Attributes = m_record.attributes;
}

}  // namespace kestrum::win32
