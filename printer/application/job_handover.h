// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <pappl/pappl.h>

#include <string>

// Where the printer application's jobs go: the delivery program, started as
// root for each document, becomes the job's user and converts it as the
// CUPS backend does.
struct JobDelivery {
    std::string program;
};

// The delivery of the printer whose job this is, which the driver keeps.
const JobDelivery& DeliveryOf(pappl_job_t* job);

// Hands the document at `path`, a file of the job's spool, to the delivery
// program for the job's (proven) user and waits for it, ending it when the
// job is cancelled. The job's message says how it went; true when the PDF
// was made.
bool HandOverDocument(pappl_job_t* job, const JobDelivery& delivery, const std::string& path);
