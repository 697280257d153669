// SPDX-License-Identifier: AGPL-3.0-or-later
// The Windows half of the check that joining PDF parts works with the
// cross-built libqpdf: it joins two parts of two pages each, alternating
// their pages, at the UTF-8 paths it is given, and prints the reason when
// the join fails. check_pdf_join_output reads the result on this side.
//   pdf_join_win32 OUT.pdf PART1.pdf PART2.pdf
#include "convert/pdf_merge.h"
#include "platform/program_arguments.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> arguments = ProgramArguments(argc, argv);
    if (arguments.size() != 4) {
        std::cerr << "usage: pdf_join_win32 OUT.pdf PART1.pdf PART2.pdf\n";
        return 2;
    }
    const MergeResult result =
        MergePdfParts({arguments[2], arguments[3]}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, arguments[1]);
    if (!result.ok) std::cerr << result.reason << '\n';
    return result.ok ? 0 : 1;
}
