// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// Follows a DSC job line by line as it streams past, keeping only the start
// of the current line: it counts the "%%Page:" lines, and tells whether the
// job reached its end mark, a "%%EOF" line outside any document embedded
// between %%BeginDocument and %%EndDocument.
class DscCommentWatch {
public:
    void Feed(std::string_view bytes);
    // The job has ended: its last line counts even without a line end.
    void Finish();
    bool EndMarkReached() const { return m_endMarkReached; }
    int PagesPassed() const { return m_pagesPassed; }

private:
    void EndLine();

    std::string m_line;
    int m_embeddedDepth = 0;
    bool m_endMarkReached = false;
    int m_pagesPassed = 0;
};
