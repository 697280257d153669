// SPDX-License-Identifier: AGPL-3.0-or-later
#include "kestrum_exports.h"

#include "monitor/port_name.h"
#include "printer_installer.h"

namespace kestrum {

namespace {

// Carries out one export call: it builds a fresh installer record with the fixed names, runs the
// chosen sequence and turns its true or false into 0 or 1. The order of the file table matters,
// since BuildDriverRecord takes the first four entries by position as driver, configuration, help
// and data file.
constexpr const char* kDriverFiles[] = {
    "PSCRIPT5.DLL", "PS5UI.DLL",    "PSCRIPT.HLP", "ScrivantoPRN.PPD",
    "PSCRIPT.NTF",  "PSCRPTFE.NTF", nullptr};

bool RunSequence(Export which, CPrinterInstaller& installer, ModuleHandle module) {
    switch (which) {
        case Export::InstallPrinter:
            return installer.RunInstall(module);
        case Export::IsInstalled:
            return installer.TestInstalled();
        case Export::RemovePrinter:
            return installer.RunRemove();
    }
    // Reached only with a value outside the three enumerators; the export then gives 1.
    return false;
}

}  // namespace

std::int32_t RunExport(Export which, WindowHandle ownerWindow, ModuleHandle module,
                       SpoolerOps& ops) {
    CPrinterInstaller installer("Scrivanto", kPortName, "Scrivanto Virtual Printer",
                                "Scrivanto_Driver0101", kDriverFiles, ops);
    // Must be set before the sequence runs, as its message boxes take this window as owner.
    installer.m_ownerWindow = ownerWindow;
    return RunSequence(which, installer, module) ? 0 : 1;
}

}  // namespace kestrum
