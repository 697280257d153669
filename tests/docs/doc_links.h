// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// Every link between the project's own documents that leads nowhere: the
// Markdown files at `root` and under `root`/doc, each link to a file that
// does not exist or to a heading its document does not have, as
// "FILE: TARGET (reason)". Links to web addresses are not followed.
std::vector<std::string> BrokenDocumentLinks(const std::string& root);
