// SPDX-License-Identifier: AGPL-3.0-or-later
// The Windows half of the check that joining PDF parts works on Windows: it
// joins two parts of two pages each as a split conversion does, alternating
// their pages, at the UTF-8 paths it is given, says whether it copied the
// parts' objects or had the cross-built libqpdf rebuild them, and prints
// the reason when the join fails. check_pdf_join_output reads the result on
// this side.
//   pdf_join_win32 OUT.pdf PART1.pdf PART2.pdf
#include "convert/split/split_parts.h"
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
    SplitParts parts({arguments[2], arguments[3]});
    const MergeResult result = parts.Join({{0, 0}, {1, 0}, {0, 1}, {1, 1}}, arguments[1]);
    if (!result.ok) {
        std::cerr << result.reason << '\n';
        return 1;
    }
    std::cout << (parts.JoinedByCopy() ? "copied\n" : "rebuilt\n");
    return 0;
}
