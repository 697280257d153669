// SPDX-License-Identifier: AGPL-3.0-or-later
// The Windows half of the check that the cross-built libqpdf works: it reads
// a PDF and writes it again encrypted with AES-256 (R6) at PDF 1.7, with the
// UTF-8 passwords and paths it is given. check_qpdf_library_output then reads
// the result with the Linux tools.
//   qpdf_aes256_writer IN.pdf OUT.pdf USER-PASSWORD OWNER-PASSWORD
#include "platform/program_arguments.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> arguments = ProgramArguments(argc, argv);
    if (arguments.size() != 5) {
        std::cerr << "usage: qpdf_aes256_writer IN.pdf OUT.pdf USER-PASSWORD OWNER-PASSWORD\n";
        return 2;
    }
    try {
        QPDF pdf;
        pdf.processFile(arguments[1].c_str());
        QPDFWriter writer(pdf, arguments[2].c_str());
        writer.setMinimumPDFVersion("1.7");
        // Everything allowed but changing the document, so that the checks can
        // tell the permissions arrived as given.
        writer.setR6EncryptionParameters(arguments[3].c_str(), arguments[4].c_str(),
                                         /*allow_accessibility=*/true, /*allow_extract=*/true,
                                         /*allow_assemble=*/true, /*allow_annotate_and_form=*/true,
                                         /*allow_form_filling=*/true, /*allow_modify_other=*/false,
                                         qpdf_r3p_full, /*encrypt_metadata_aes=*/true);
        writer.write();
    } catch (const std::exception& error) {
        std::cerr << "qpdf_aes256_writer: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
