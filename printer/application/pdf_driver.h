// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <pappl/pappl.h>

// The one driver of the printer application: a PDF printer that takes
// PDF and PostScript as they are, and the raster formats IPP Everywhere
// and AirPrint clients send as image pages.
inline constexpr const char* kPdfDriverName = "scrivanto_pdf";

// PAPPL's driver callback (see pappl_pr_driver_cb_t); `context` is the
// printer application's JobDelivery, which every job of the printer goes
// to.
bool DescribePdfDriver(pappl_system_t* system, const char* driverName, const char* deviceUri,
                       const char* deviceId, pappl_pr_driver_data_t* data, ipp_t** attributes,
                       void* context);

// PAPPL's filter for PostScript (see pappl_mime_filter_cb_t), which the
// conversion takes as it takes PDF; `context` is the JobDelivery.
bool DeliverPostScript(pappl_job_t* job, pappl_device_t* device, void* context);
