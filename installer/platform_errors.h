// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "spooler_ops.h"

// Windows error codes the sequences act on. They are plain numbers so the
// sequences need no platform header.
namespace kestrum::platform_error {

inline constexpr PlatformError kFileNotFound = 2;
inline constexpr PlatformError kNotSupported = 50;
inline constexpr PlatformError kInvalidParameter = 87;
inline constexpr PlatformError kServiceRequestTimeout = 1053;
inline constexpr PlatformError kServiceAlreadyRunning = 1056;
inline constexpr PlatformError kServiceDoesNotExist = 1060;
inline constexpr PlatformError kServiceNotActive = 1062;
inline constexpr PlatformError kUnknownPrinterDriver = 1797;
inline constexpr PlatformError kUnknownPrintMonitor = 3000;

}  // namespace kestrum::platform_error

namespace kestrum {

// A deletion counts as failed only when the platform names a reason other than
// the object being unknown: an object that is already gone needs no removal.
// No code at all (0) is what Wine leaves when the object's key is absent.
inline bool IsObjectAlreadyGone(PlatformError error, PlatformError unknownObject) {
    return error == 0 || error == unknownObject;
}

}  // namespace kestrum
