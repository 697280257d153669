// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// Follows a DSC job line by line as it streams past, keeping only the start
// of the current line, and tells whether the job reached its end mark: a
// "%%EOF" line outside any document embedded between %%BeginDocument and
// %%EndDocument.
class EndMarkWatch {
public:
    void Feed(std::string_view bytes);
    // The job has ended: its last line counts even without a line end.
    void Finish();
    bool Reached() const { return m_reached; }

private:
    void EndLine();

    std::string m_line;
    int m_embeddedDepth = 0;
    bool m_reached = false;
};
