// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// The command line that converts one printed job: the program, the folder
// for a run without a dialog (empty: the dialog runs; without one, a job
// that arrived incomplete becomes no PDF), and the title the
// application gave the job (empty: the job's own title comment counts).
// The program finds FedChild's end mark on the descriptor it is told.
// Without `parallel` it converts in one Ghostscript instance.
std::vector<std::string> ConversionCommand(const std::string& program,
                                           const std::string& outputFolder,
                                           const std::string& title, bool parallel);
