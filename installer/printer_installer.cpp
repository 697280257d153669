// SPDX-License-Identifier: AGPL-3.0-or-later
#include "printer_installer.h"

namespace kestrum {

namespace {

// Builds the installer record and keeps the status that the steps share. A step that fails stores
// its code and the platform's error through FailStep, and the sequence later shows both with
// ReportStepError.
constexpr char kCaption[] = "Installing printer";

}  // namespace

// The environment is taken from the parameter ops and not from m_ops, which is declared last and
// so is not yet bound at that point.
CPrinterInstaller::CPrinterInstaller(const char* printerName, const char* portName,
                                     const char* driverName, const char* hardwareId,
                                     const char* const* fileTable, SpoolerOps& ops)
    : m_printerName(printerName),
      m_portName(portName),
      m_driverName(driverName),
      m_hardwareId(hardwareId),
      m_environment(ops.IsWindows64() ? kEnvironmentX64 : kEnvironmentX86),
      m_ops(ops) {
    for (const char* const* file = fileTable; *file != nullptr; ++file) {
        m_driverFiles.emplace_back(*file);
    }
}

void CPrinterInstaller::SetStatus(std::int32_t code, std::int32_t detail) {
    // If a copy fails and the clean-up then fails too, the user still sees the copy's code.
    if (m_statusSet) return;
    m_status = code;
    m_detail = detail;
    m_statusSet = true;
}

void CPrinterInstaller::ResetStatus() {
    m_status = 0;
    m_detail = 0;
    m_statusSet = false;
}

void CPrinterInstaller::FailStep(std::int32_t code) {
    // Must follow the failing call directly, or LastError may belong to another call.
    SetStatus(code, static_cast<std::int32_t>(m_ops.LastError()));
}

void CPrinterInstaller::ReportError(const std::string& text) {
    m_ops.ShowError(m_ownerWindow, text, kCaption);
}

void CPrinterInstaller::ReportStepError(const std::string& prefix) {
    ReportError(FormatStepMessage(prefix, m_status, m_detail));
}

// Prefix "Printer installation error 2", status 7 and detail 5 give "Printer installation error 2
// 7 (5)".
std::string FormatStepMessage(const std::string& prefix, std::int32_t status, std::int32_t detail) {
    return prefix + " " + std::to_string(status) + " (" + std::to_string(detail) + ")";
}

}  // namespace kestrum
