// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// Follows a DSC job line by line as it streams past, keeping only the start
// of the current line: it counts the "%%Page:" lines and the pages
// Ghostscript has finished, and tells whether the job reached its end mark,
// a "%%EOF" line outside any document embedded between %%BeginDocument and
// %%EndDocument.
class DscCommentWatch {
public:
    // The bytes of one read of Ghostscript's. It asks again only once it has
    // run everything it was given, so what earlier reads handed over is done.
    void Feed(std::string_view bytes);
    // The job has ended: its last line counts even without a line end, and
    // Ghostscript, asking for more, has run all of it.
    void Finish();
    bool EndMarkReached() const { return m_endMarkReached; }
    int PagesPassed() const { return m_pagesPassed; }
    // A page is finished once the marker after it (the next page's, the
    // trailer or the end) was handed over and Ghostscript asked for more:
    // never a page it is still drawing, however far a reader is ahead.
    int PagesFinished() const { return m_pagesFinished; }

private:
    void EndLine();
    void ClosePage();

    std::string m_line;
    int m_embeddedDepth = 0;
    bool m_endMarkReached = false;
    int m_pagesPassed = 0;
    bool m_pageOpen = false;
    int m_pagesClosed = 0;
    int m_pagesFinished = 0;
};
