// SPDX-License-Identifier: AGPL-3.0-or-later
#include "printer/application/pdf_driver.h"

#include <string>

#include "printer/application/job_handover.h"
#include "printer/application/raster_pages.h"

namespace {

// The sizes a client may choose; the first is the default.
constexpr const char* kMedia[] = {
    "iso_a4_210x297mm",  "na_letter_8.5x11in", "iso_a3_297x420mm", "iso_a5_148x210mm",
    "na_legal_8.5x14in", "na_ledger_11x17in",  "iso_b5_176x250mm",
};

// Both whole-document paths end here: PrintDocument for PDF and DeliverPostScript for PostScript.
// They differ only in where they get the JobDelivery.
bool HandOverFileOf(pappl_job_t* job, const JobDelivery& delivery) {
    const char* file = papplJobGetFilename(job);
    // The path becomes a std::string in the call below, which must not be built from a null
    // pointer.
    if (file == nullptr) {
        papplJobSetMessage(job, "The job has no document; no PDF was made.");
        return false;
    }
    return HandOverDocument(job, delivery, file);
}

// PDF, the printer's own format, goes on as it came.
bool PrintDocument(pappl_job_t* job, pappl_pr_options_t*, pappl_device_t*) {
    // DeliveryOf reads back the pointer that DescribePdfDriver stored in the driver data's
    // extension field.
    return HandOverFileOf(job, DeliveryOf(job));
}

}  // namespace

// The context is the pointer registered with the filter, so the driver data isn't consulted.
// Although registered as a conversion to PDF, the filter gives PAPPL no converted file: it hands
// the job on, waits for the delivery program and returns its outcome.
bool DeliverPostScript(pappl_job_t* job, pappl_device_t*, void* context) {
    return HandOverFileOf(job, *static_cast<const JobDelivery*>(context));
}

namespace {

// A PDF printer has nothing to show or sound; the request is logged.
void Identify(pappl_printer_t* printer, pappl_identify_actions_t, const char* message) {
    papplLogPrinter(printer, PAPPL_LOGLEVEL_INFO, "Identify-Printer: %s",
                    message != nullptr ? message : "");
}

// What IPP Everywhere asks a printer to describe and PAPPL does not.
ipp_t* EverywhereAttributes() {
    ipp_t* attributes = ippNew();
    ippAddBoolean(attributes, IPP_TAG_PRINTER, "preferred-attributes-supported", 0);
    const char* const overrides[] = {"document-number", "pages"};
    // The 2 is the length of the overrides array and has to change with it.
    ippAddStrings(attributes, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, "overrides-supported", 2, nullptr,
                  overrides);
    ippAddString(attributes, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, "print-rendering-intent-default",
                 nullptr, "auto");
    ippAddString(attributes, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, "print-rendering-intent-supported",
                 nullptr, "auto");
    ippAddString(attributes, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, "pwg-raster-document-sheet-back",
                 nullptr, "normal");
    return attributes;
}

// The name must be one that pwgMediaForPWG can resolve, as its result is used directly. Sizes are
// in hundredths of a millimetre: "iso_a4_210x297mm" gives 21000 by 29700. The margins keep the
// zeros of the initializer, which agrees with the borderless setting below.
pappl_media_col_t MediaOf(const char* name) {
    pappl_media_col_t media{};
    const pwg_media_t* size = pwgMediaForPWG(name);
    media.size_width = size->width;
    media.size_length = size->length;
    papplCopyString(media.size_name, name, sizeof media.size_name);
    papplCopyString(media.source, "main", sizeof media.source);
    papplCopyString(media.type, "stationery", sizeof media.type);
    return media;
}

}  // namespace

// The unnamed parameters go unused because g_drivers offers a single driver, so there is nothing
// to tell apart.
bool DescribePdfDriver(pappl_system_t*, const char*, const char*, const char*,
                       pappl_pr_driver_data_t* data, ipp_t** attributes, void* context) {
    // Only the pointer is kept, so the JobDelivery must outlive the system's jobs.
    // RunPrinterService holds it as a local until papplSystemRun has returned.
    data->extension = context;
    data->printfile_cb = PrintDocument;
    data->identify_cb = Identify;
    data->identify_supported = PAPPL_IDENTIFY_ACTIONS_DISPLAY;
    data->identify_default = PAPPL_IDENTIFY_ACTIONS_DISPLAY;
    data->rstartjob_cb = StartRasterJob;
    data->rstartpage_cb = StartRasterPage;
    data->rwriteline_cb = WriteRasterLine;
    data->rendpage_cb = EndRasterPage;
    data->rendjob_cb = EndRasterJob;
    // ImageOf must be able to describe in PostScript each raster type offered here.
    data->raster_types = PAPPL_PWG_RASTER_TYPE_SGRAY_8 | PAPPL_PWG_RASTER_TYPE_SRGB_8;
    // This is also the target type of the PostScript filter, so the two names must stay the same.
    data->format = "application/pdf";
    papplCopyString(data->make_and_model, "Tavrol Scrivanto PDF printer",
                    sizeof data->make_and_model);
    data->ppm = 60;
    data->ppm_color = 60;
    data->kind = PAPPL_KIND_DOCUMENT;
    data->color_supported =
        PAPPL_COLOR_MODE_AUTO | PAPPL_COLOR_MODE_COLOR | PAPPL_COLOR_MODE_MONOCHROME;
    data->color_default = PAPPL_COLOR_MODE_AUTO;
    data->content_default = PAPPL_CONTENT_AUTO;
    data->quality_default = IPP_QUALITY_NORMAL;
    data->scaling_default = PAPPL_SCALING_AUTO;
    data->orient_default = IPP_ORIENT_PORTRAIT;
    data->duplex = PAPPL_DUPLEX_NONE;
    data->sides_supported = PAPPL_SIDES_ONE_SIDED;
    data->sides_default = PAPPL_SIDES_ONE_SIDED;
    // The two arrays are read in pairs by index, and the default has to be one of the pairs.
    data->num_resolution = 2;
    data->x_resolution[0] = data->y_resolution[0] = 150;
    data->x_resolution[1] = data->y_resolution[1] = 300;
    data->x_default = data->y_default = 300;
    data->borderless = true;
    // The count follows the table, so a new size needs only an entry in kMedia, within the room
    // the media array has.
    data->num_media = static_cast<int>(std::size(kMedia));
    for (int i = 0; i < data->num_media; ++i) data->media[i] = kMedia[i];
    data->num_source = 1;
    data->source[0] = "main";
    data->num_type = 1;
    data->type[0] = "stationery";
    // The default must be among the sizes listed above. The single "main" source holds it too, so
    // media_ready needs just its first entry.
    data->media_default = MediaOf(kMedia[0]);
    data->media_ready[0] = data->media_default;
    *attributes = EverywhereAttributes();
    return true;
}
