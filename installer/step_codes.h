// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <cstdint>

// The code of the first step that failed, shown first in the installer's messages.
namespace kestrum::step {

// Gives each installer step that can fail its own negative number, in the same 32-bit type as the
// failure code SpoolerRestartAround takes. The values have to stay distinct, or a message would no
// longer point to one step.
inline constexpr std::int32_t kDriverFilesFolderMissing = -1;
inline constexpr std::int32_t kPrinterNameEmpty = -2;
// From here on the codes run in groups, such as -1001 and -1002 or -2001 to -2004, so a new step
// can take the next free number of its group.
inline constexpr std::int32_t kOpenMonitorConfig = -1001;
inline constexpr std::int32_t kAddPort = -1002;
inline constexpr std::int32_t kCopyDriverDirectory = -1201;
inline constexpr std::int32_t kCopyDriverFile = -1202;
inline constexpr std::int32_t kStagedDriverDirectory = -1301;
inline constexpr std::int32_t kRegisterDriverDirectory = -1401;
inline constexpr std::int32_t kAddDriver = -1402;
inline constexpr std::int32_t kDeleteDriver = -1501;
inline constexpr std::int32_t kAddPrinter = -1601;
inline constexpr std::int32_t kOpenPrinter = -1701;
inline constexpr std::int32_t kDeletePrinter = -1702;
inline constexpr std::int32_t kListPrinters = -1801;
inline constexpr std::int32_t kSystemDirectory = -2001;
inline constexpr std::int32_t kCopyMonitorFile = -2002;
inline constexpr std::int32_t kAddMonitor = -2003;
inline constexpr std::int32_t kSpoolerRestart = -2004;
inline constexpr std::int32_t kDeleteMonitor = -2101;
inline constexpr std::int32_t kDeleteMonitorFile = -2102;

}  // namespace kestrum::step
