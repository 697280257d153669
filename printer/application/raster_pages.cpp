// SPDX-License-Identifier: AGPL-3.0-or-later
#include "printer/application/raster_pages.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/posix/file_io.h"
#include "printer/application/job_handover.h"

namespace {

// The PostScript job being written, kept with the PAPPL job.
struct RasterJob {
    // Needed after the file is closed, first for the delivery and then to remove the file.
    std::string path;
    UniqueFd file;
    // Counted as pages start, since the header defers the total to the trailer.
    unsigned pages = 0;
    // Once false it stays false: later writes are skipped, the callbacks report failure, and
    // EndRasterJob doesn't deliver the incomplete file.
    bool written = true;

    void Put(std::string_view text) {
        written = written && WriteAll(file.Get(), text, Interrupted::Retry);
    }
};

// Valid only between StartRasterJob, which stores the pointer, and EndRasterJob, which clears it.
RasterJob& Of(pappl_job_t* job) {
    return *static_cast<RasterJob*>(papplJobGetData(job));
}

// PostScript measures in points, 72 to the inch: 2480 dots at 300 per inch make 595.2. A
// resolution of zero gives 0 instead of a division by zero.
double Points(unsigned dots, unsigned dotsPerInch) {
    return dotsPerInch > 0 ? dots * 72.0 / dotsPerInch : 0;
}

// The image of a page: gray or RGB samples of 8 bits, or 1-bit black, in
// hexadecimal lines, top row first.
std::string ImageOf(const cups_page_header2_t& header) {
    const bool rgb =
        header.cupsColorSpace == CUPS_CSPACE_SRGB || header.cupsColorSpace == CUPS_CSPACE_RGB;
    // In this colour space a 1 bit is black, while in DeviceGray 0 is black, so the Decode array
    // "1 0" below inverts the samples.
    const bool black = header.cupsColorSpace == CUPS_CSPACE_K;
    const double width = Points(header.cupsWidth, header.HWResolution[0]);
    const double height = Points(header.cupsHeight, header.HWResolution[1]);
    // A longer template may need a larger buffer, because snprintf cuts off what doesn't fit.
    char text[512];
    // The image fills the unit square, which scale stretches to the page. The matrix flips it: y =
    // 1, the top edge, maps to row 0, and y = 0 to row cupsHeight. The samples are read from the
    // job itself, right after the image operator, where WriteRasterLine puts them.
    std::snprintf(text, sizeof text,
                  "<< /PageSize [%.2f %.2f] >> setpagedevice\n"
                  "%.2f %.2f scale\n%s setcolorspace\n"
                  "<< /ImageType 1 /Width %u /Height %u /BitsPerComponent %u /Decode [%s]\n"
                  "   /ImageMatrix [%u 0 0 -%u 0 %u]\n"
                  "   /DataSource currentfile /ASCIIHexDecode filter >> image\n",
                  width, height, width, height, rgb ? "/DeviceRGB" : "/DeviceGray",
                  header.cupsWidth, header.cupsHeight, header.cupsBitsPerColor,
                  rgb     ? "0 1 0 1 0 1"
                  : black ? "1 0"
                          : "0 1",
                  header.cupsWidth, header.cupsHeight, header.cupsHeight);
    return text;
}

}  // namespace

bool StartRasterJob(pappl_job_t* job, pappl_pr_options_t*, pappl_device_t*) {
    // The job's data pointer owns this until EndRasterJob deletes it.
    auto* raster = new RasterJob;
    char path[1024];
    raster->file = UniqueFd(papplJobOpenFile(job, path, sizeof path, nullptr, "ps", "w"));
    raster->path = path;
    papplJobSetData(job, raster);
    raster->Put("%!PS-Adobe-3.0\n%%Creator: Scrivanto\n%%Pages: (atend)\n%%EndComments\n");
    return raster->file.IsValid() && raster->written;
}

bool StartRasterPage(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t*, unsigned) {
    RasterJob& raster = Of(job);
    ++raster.pages;
    // Pages are numbered from 1 by the job's own count, not by PAPPL's page argument.
    raster.Put("%%Page: " + std::to_string(raster.pages) + " " + std::to_string(raster.pages) +
               "\nsave\n" + ImageOf(options->header));
    return raster.written;
}

bool WriteRasterLine(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t*, unsigned,
                     const unsigned char* line) {
    static constexpr char kDigits[] = "0123456789abcdef";
    const unsigned bytes = options->header.cupsBytesPerLine;
    // Two digits for each byte, plus a last character that keeps the newline fill: the bytes 00 ff
    // 1a become "00ff1a" and a line end.
    std::string hex(bytes * 2 + 1, '\n');
    for (unsigned i = 0; i < bytes; ++i) {
        hex[2 * i] = kDigits[line[i] >> 4];
        hex[2 * i + 1] = kDigits[line[i] & 15];
    }
    RasterJob& raster = Of(job);
    raster.Put(hex);
    return raster.written;
}

bool EndRasterPage(pappl_job_t* job, pappl_pr_options_t*, pappl_device_t*, unsigned) {
    RasterJob& raster = Of(job);
    // The ">" is the end mark of ASCIIHexDecode; without it the filter would take the operators
    // that follow for image data.
    raster.Put(">\nrestore\nshowpage\n");
    return raster.written;
}

bool EndRasterJob(pappl_job_t* job, pappl_pr_options_t*, pappl_device_t*) {
    RasterJob* raster = &Of(job);
    // The job must not keep a pointer to what is deleted below.
    papplJobSetData(job, nullptr);
    raster->Put("%%Trailer\n%%Pages: " + std::to_string(raster->pages) + "\n%%EOF\n");
    // Closes the file before the delivery program opens it by its path.
    raster->file = UniqueFd();
    // HandOverDocument returns only after the program has ended, so the file can then be removed,
    // whether or not a PDF was made.
    const bool made = raster->written && HandOverDocument(job, DeliveryOf(job), raster->path);
    ::unlink(raster->path.c_str());
    delete raster;
    return made;
}
