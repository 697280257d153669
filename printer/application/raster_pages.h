// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <pappl/pappl.h>

// Raster documents (PWG and Apple raster, and the JPEG and PNG images PAPPL
// turns into raster) become a PostScript job of image pages, each of its
// page's size, which is delivered as a PostScript document is. PAPPL's
// raster callbacks (see pappl_pr_driver_data_t), in the order it calls
// them for each job.
bool StartRasterJob(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device);
bool StartRasterPage(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device,
                     unsigned page);
bool WriteRasterLine(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device,
                     unsigned y, const unsigned char* line);
bool EndRasterPage(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device,
                   unsigned page);
bool EndRasterJob(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device);
