// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <cstdint>

#include "spooler_ops.h"

namespace kestrum {

enum class Export { InstallPrinter, IsInstalled, RemovePrinter };

// One export call: builds the installer record with the product's fixed names,
// runs the export's sequence and gives the export's result, 0 or 1.
std::int32_t RunExport(Export which, WindowHandle ownerWindow, ModuleHandle module,
                       SpoolerOps& ops);

}  // namespace kestrum
