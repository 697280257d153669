// SPDX-License-Identifier: AGPL-3.0-or-later
#include "tests/support/pdf_inspect.h"

#include "platform/posix/subprocess.h"

namespace {

// Runs the Poppler and qpdf command line tools on a PDF and hands back their output as text for
// tests to search. Each query builds an argument list for this helper, which turns a failed start
// or a nonzero exit code into an empty string, so callers can't tell a failure from empty output.
std::string OutputOf(const std::vector<std::string>& argv) {
    const auto run = RunProcess(argv);
    return run && run->exitCode == 0 ? run->output : std::string();
}

}  // namespace

std::string PdfInfo(const std::string& path, const std::string& password) {
    if (password.empty()) return OutputOf({"pdfinfo", "-enc", "UTF-8", path});
    return OutputOf({"pdfinfo", "-enc", "UTF-8", "-upw", password, path});
}

std::string PdfInfoField(const std::string& info, const std::string& field) {
    // The newline put before both key and report anchors the match at a line start, first line
    // included: "Title" can't match inside "Subtitle:".
    const std::string key = "\n" + field + ":";
    const std::string text = "\n" + info;
    const std::size_t at = text.find(key);
    if (at == std::string::npos) return {};
    // Skips the padding: "Pages:     2" gives "2". An empty value stops at its own newline and
    // gives "".
    const std::size_t begin = text.find_first_not_of(' ', at + key.size());
    const std::size_t end = text.find('\n', begin);
    return text.substr(begin, end - begin);
}

std::string EncryptionJson(const std::string& path, const std::string& password) {
    return OutputOf({"qpdf", "--json", "--json-key=encrypt", "--password=" + password, path});
}

std::string ShowEncryption(const std::string& path, const std::string& password) {
    return OutputOf({"qpdf", "--show-encryption", "--password=" + password, path});
}

std::string PdfText(const std::string& path, const std::string& passwordOption,
                    const std::string& password) {
    // Without an option, `password` is ignored.
    if (passwordOption.empty()) return OutputOf({"pdftotext", "-enc", "UTF-8", path, "-"});
    return OutputOf({"pdftotext", "-enc", "UTF-8", passwordOption, password, path, "-"});
}

std::string PdfMetadata(const std::string& path) {
    return OutputOf({"pdfinfo", "-meta", path});
}

std::string PdfFonts(const std::string& path) {
    return OutputOf({"pdffonts", path});
}

std::string PdfImages(const std::string& path) {
    return OutputOf({"pdfimages", "-list", path});
}

std::string UncompressedPdf(const std::string& path) {
    // Disabling object streams writes each object out directly, so its dictionary can be found by
    // text search; "-" sends the file to standard output.
    return OutputOf({"qpdf", "--qdf", "--object-streams=disable", path, "-"});
}
