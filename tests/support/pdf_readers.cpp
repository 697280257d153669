// SPDX-License-Identifier: AGPL-3.0-or-later
#include "tests/support/pdf_readers.h"

#include <cstdio>
#include <vector>

#include "platform/posix/subprocess.h"

namespace {

// Runs external PDF programs on one file and collects the names of those whose text output lacks
// the expected text. The reader functions build a command line and leave the verdict to Shows,
// which wants a result from RunProcess, exit code 0 and the text somewhere in the output.
// ReadersRefusing goes through the table in order, so a program that could not run counts as
// refusing, just like one that rejects the password.
bool Shows(const std::vector<std::string>& argv, const std::string& text) {
    const auto run = RunProcess(argv);
    return run && run->exitCode == 0 && run->output.find(text) != std::string::npos;
}

bool PopplerShows(const std::string& path, PasswordRole role, const std::string& password,
                  const std::string& text) {
    // pdftotext takes the user password by -upw and the owner password by -opw; a role other than
    // Open goes to -opw.
    const char* option = role == PasswordRole::Open ? "-upw" : "-opw";
    return Shows({"pdftotext", "-enc", "UTF-8", option, password, path, "-"}, text);
}

bool MuPdfShows(const std::string& path, PasswordRole, const std::string& password,
                const std::string& text) {
    return Shows({"mutool", "draw", "-q", "-p", password, "-F", "txt", "-o", "-", path}, text);
}

bool GhostscriptShows(const std::string& path, PasswordRole, const std::string& password,
                      const std::string& text) {
    return Shows({"gs", "-q", "-dBATCH", "-dNOPAUSE", "-dSAFER", "-sPDFPassword=" + password,
                  "-sDEVICE=txtwrite", "-sOutputFile=-", path},
                 text);
}

// qpdf decrypts the file, and the text is read from its plain copy.
bool QpdfShows(const std::string& path, PasswordRole, const std::string& password,
               const std::string& text) {
    // The copy lies beside the source ("a.pdf" gives "a.pdf.decrypted"), so that folder must be
    // writable.
    const std::string plain = path + ".decrypted";
    const auto run = RunProcess({"qpdf", "--password=" + password, "--decrypt", path, plain});
    // qpdf exits with 3 when it only has warnings, so a file decrypted with warnings counts as
    // refused too.
    const bool shows =
        run && run->exitCode == 0 && Shows({"pdftotext", "-enc", "UTF-8", plain, "-"}, text);
    // Runs on success and failure alike, and only after pdftotext has read the copy.
    std::remove(plain.c_str());
    return shows;
}

bool PdfJsShows(const std::string& path, PasswordRole, const std::string& password,
                const std::string& text) {
    return Shows({"node", SCRIVANTO_PDFJS_READER, path, password}, text);
}

struct Reader {
    const char* name;
    bool (*shows)(const std::string& path, PasswordRole role, const std::string& password,
                  const std::string& text);
};

constexpr Reader kReaders[] = {
    {"poppler", PopplerShows}, {"mupdf", MuPdfShows},  {"ghostscript", GhostscriptShows},
    {"qpdf", QpdfShows},       {"pdf.js", PdfJsShows},
};

}  // namespace

std::string ReadersRefusing(const std::string& path, PasswordRole role, const std::string& password,
                            const std::string& text) {
    std::string refusing;
    for (const Reader& reader : kReaders) {
        if (reader.shows(path, role, password, text)) continue;
        // The blank goes before the second and later names only: "poppler qpdf".
        if (!refusing.empty()) refusing += ' ';
        refusing += reader.name;
    }
    return refusing;
}
