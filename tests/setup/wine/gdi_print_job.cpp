// SPDX-License-Identifier: AGPL-3.0-or-later
// Prints two pages of text to "Scrivanto" the way an application does: the
// printer's settings from its driver, then a device context on them. It runs
// apart from the test, as an application would, so that the driver modules
// it loads go with it.
//   gdi_print_job DOCUMENT-NAME
// Exit status 0 when every call succeeded; otherwise the failing call and its
// error on standard error, and 1.
#include <windows.h>

#include <cstdio>
#include <vector>

namespace {

int Failed(const char* call) {
    std::fprintf(stderr, "gdi_print_job: %s failed (%lu)\n", call, GetLastError());
    return 1;
}

// The settings the driver gives the printer, which needs its configuration
// module.
bool PrinterSettings(wchar_t* printerName, std::vector<BYTE>& settings) {
    HANDLE printer = nullptr;
    if (!OpenPrinterW(printerName, &printer, nullptr)) return false;
    const LONG size = DocumentPropertiesW(nullptr, printer, printerName, nullptr, nullptr, 0);
    bool got = size > 0;
    if (got) {
        settings.resize(static_cast<std::size_t>(size));
        got = DocumentPropertiesW(nullptr, printer, printerName,
                                  reinterpret_cast<DEVMODEW*>(settings.data()), nullptr,
                                  DM_OUT_BUFFER) == IDOK;
    }
    ClosePrinter(printer);
    return got;
}

int PrintPages(HDC dc, const wchar_t* documentName) {
    DOCINFOW document{sizeof document, documentName, nullptr, nullptr, 0};
    if (StartDocW(dc, &document) <= 0) return Failed("StartDoc");
    for (const wchar_t* line : {L"Seite eins", L"Seite zwei"}) {
        if (StartPage(dc) <= 0) return Failed("StartPage");
        if (!TextOutW(dc, 300, 300, line, lstrlenW(line))) return Failed("TextOut");
        if (EndPage(dc) <= 0) return Failed("EndPage");
    }
    return EndDoc(dc) > 0 ? 0 : Failed("EndDoc");
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gdi_print_job DOCUMENT-NAME\n");
        return 2;
    }
    wchar_t printerName[] = L"Scrivanto";
    std::vector<BYTE> settings;
    if (!PrinterSettings(printerName, settings)) return Failed("DocumentProperties");
    HDC dc = CreateDCW(L"WINSPOOL", printerName, nullptr,
                       reinterpret_cast<const DEVMODEW*>(settings.data()));
    if (dc == nullptr) return Failed("CreateDC");
    const int status = PrintPages(dc, argv[1]);
    DeleteDC(dc);
    return status;
}
