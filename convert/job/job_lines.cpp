// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/job/job_lines.h"

#include <array>

// Cuts the job into lines, or into blocks when lines do not matter, from one buffer filled through
// GsStdinRead. m_pos marks what was handed out and m_scanned how far the search for a line end has
// come. Pieces are views into that buffer, so each must be used before the next is asked for.
std::string_view JobPiece::Line() const {
    // The later parts of an overlong line give an empty text, so they cannot be mistaken for a
    // line of their own.
    if (!startsLine) return {};
    std::string_view line = bytes;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    return line;
}

bool JobLines::Refill() {
    if (m_ended) return false;
    // What was handed out is no longer needed.
    m_data.erase(0, m_pos);
    m_scanned -= m_pos;
    m_pos = 0;
    std::array<char, kLongestPiece> block;
    const int got = m_job.GsStdinRead(block.data(), static_cast<int>(block.size()));
    if (got <= 0) {
        m_ended = true;
        return false;
    }
    m_data.append(block.data(), static_cast<std::size_t>(got));
    return true;
}

std::optional<JobPiece> JobLines::Take(std::size_t length, bool endsLine) {
    if (length == 0) return std::nullopt;
    JobPiece piece{std::string_view(m_data).substr(m_pos, length), m_atLineStart};
    m_pos += length;
    m_scanned = m_pos;
    // After a piece cut in mid-line the next one does not start a line.
    m_atLineStart = endsLine;
    return piece;
}

std::optional<JobPiece> JobLines::Next() {
    for (;;) {
        const std::size_t end = m_data.find_first_of("\r\n", m_scanned);
        // A CR at the end of what came may be the first half of a CR LF.
        const bool waitForLineFeed =
            end != std::string::npos && m_data[end] == '\r' && end + 1 == m_data.size() && !m_ended;
        if (end != std::string::npos && !waitForLineFeed) {
            const bool crLf =
                m_data[end] == '\r' && end + 1 < m_data.size() && m_data[end + 1] == '\n';
            // With "ab\r\ncd" and m_pos 0, end is 2 and the piece is the 4 bytes "ab\r\n".
            return Take(end + (crLf ? 2 : 1) - m_pos, true);
        }
        if (m_data.size() - m_pos >= kLongestPiece) return Take(kLongestPiece, false);
        // A lone CR waiting for its LF is looked at again.
        m_scanned = end == std::string::npos ? m_data.size() : end;
        // At the end of the job the rest counts as a line, even without a line end or with a lone
        // CR; an empty rest gives nothing.
        if (!Refill()) return Take(m_data.size() - m_pos, true);
    }
}

std::optional<std::string_view> JobLines::NextBlock() {
    // Bytes that Next read ahead come out first, so switching from lines to blocks loses none.
    if (m_pos == m_data.size() && !Refill()) return std::nullopt;
    const std::string_view block = std::string_view(m_data).substr(m_pos);
    m_pos = m_data.size();
    m_scanned = m_pos;
    return block;
}
