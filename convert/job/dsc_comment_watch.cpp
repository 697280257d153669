// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/job/dsc_comment_watch.h"

namespace {

// Enough for every comment this watch looks for, and for the white space
// some writers put after it.
constexpr std::size_t kKeptLineBytes = 32;

bool StartsWith(const std::string& line, std::string_view prefix) {
    return line.rfind(prefix, 0) == 0;
}

// Blanks after the mark are accepted, so "%%EOF  " ends the job while "%%EOFX" does not.
bool IsEndMark(const std::string& line) {
    if (!StartsWith(line, "%%EOF")) return false;
    return line.find_first_not_of(" \t", 5) == std::string::npos;
}

}  // namespace

void DscCommentWatch::Feed(std::string_view bytes) {
    // Copied before the new bytes are scanned: a page whose closing marker arrives in this call
    // stays unfinished until the next one.
    m_pagesFinished = m_pagesClosed;
    for (const char c : bytes) {
        // CR LF ends a line twice; the second one is empty and matches nothing.
        if (c == '\n' || c == '\r') {
            EndLine();
        } else if (m_line.size() < kKeptLineBytes) {
            m_line += c;
        }
    }
}

void DscCommentWatch::Finish() {
    EndLine();
    ClosePage();
    m_pagesFinished = m_pagesClosed;
}

// The flag lets a page count once: when "%%Trailer" and then "%%EOF" follow it, only the first
// closes it.
void DscCommentWatch::ClosePage() {
    if (m_pageOpen) ++m_pagesClosed;
    m_pageOpen = false;
}

void DscCommentWatch::EndLine() {
    // The colon keeps the header's "%%Pages:" from counting as a page.
    if (StartsWith(m_line, "%%Page:")) {
        ClosePage();
        ++m_pagesPassed;
        m_pageOpen = true;
    } else if (m_embeddedDepth == 0 && StartsWith(m_line, "%%Trailer")) {
        ClosePage();
    } else if (StartsWith(m_line, "%%BeginDocument")) {
        ++m_embeddedDepth;
    } else if (StartsWith(m_line, "%%EndDocument") && m_embeddedDepth > 0) {
        --m_embeddedDepth;
    } else if (m_embeddedDepth == 0 && IsEndMark(m_line)) {
        ClosePage();
        m_endMarkReached = true;
    }
    m_line.clear();
}
