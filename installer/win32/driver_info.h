// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <windows.h>
#include <winspool.h>

#include <string>
#include <vector>

#include "spooler_ops.h"

namespace kestrum::win32 {

// A DRIVER_INFO_6A filled from a DriverRecord, with the writable copies of the
// texts it points into; lives as long as the call that needs it.
class DriverInfo6 {
public:
    explicit DriverInfo6(const DriverRecord& record);
    DriverInfo6(const DriverInfo6&) = delete;
    DriverInfo6& operator=(const DriverInfo6&) = delete;

    DRIVER_INFO_6A* Get() { return &m_info; }

private:
    DriverRecord m_record;
    DRIVER_INFO_6A m_info{};
};

// A PRINTER_INFO_2A filled from a PrinterRecord; every other field is zero or null.
class PrinterInfo2 {
public:
    explicit PrinterInfo2(const PrinterRecord& record);
    PrinterInfo2(const PrinterInfo2&) = delete;
    PrinterInfo2& operator=(const PrinterInfo2&) = delete;

    PRINTER_INFO_2A* Get() { return &m_info; }

private:
    PrinterRecord m_record;
    PRINTER_INFO_2A m_info{};
};

}  // namespace kestrum::win32
