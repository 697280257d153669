// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "convert/pdf/pdf_merge.h"
#include "convert/pdf/pdf_part.h"

// Writes `output` (UTF-8) holding the pages `order` names, by copying the
// parts' objects byte for byte under new numbers: only what the chosen pages
// and part 0's catalog and document information reach, one page tree in job
// order, and each stream that several parts hold alike (a font, an image, a
// colour profile) once. A reference to a page of part 0 that stands in for
// another part's page leads to that page. Part 0's catalog keeps everything it says of the
// document as a whole. The version is the highest of the parts'. Unlike a
// join that builds every object in memory, this holds only a few numbers per
// object, whatever the job's size. Throws std::runtime_error saying why it
// could not write the file.
void CopyJoinParts(std::vector<PdfPart>& parts, const std::vector<PartPage>& order,
                   const std::string& output);
