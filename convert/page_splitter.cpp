// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/page_splitter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>

#include "convert/job_lines.h"

namespace {

bool StartsWith(std::string_view line, std::string_view prefix) {
    return line.starts_with(prefix);
}

bool IsPageStart(std::string_view line) {
    return StartsWith(line, "%%Page:");
}

// Comments whose content may define or change what later pages use.
bool LeavesStateBehind(std::string_view line) {
    static constexpr std::array<std::string_view, 7> kComments = {
        "%%BeginResource", "%%BeginFont", "%%BeginProcSet", "%%BeginFeature",
        "%%BeginDocument", "%%BeginData", "%%BeginBinary",
    };
    return std::ranges::any_of(kComments,
                               [line](std::string_view c) { return StartsWith(line, c); });
}

// The operators that change the device or the document for every later
// page; a mention anywhere (even in a string) counts, which can only make
// the split more careful.
constexpr std::array<std::string_view, 2> kStateTokens = {"setpagedevice", "pdfmark"};
constexpr std::size_t kLongestToken = 13;

bool MentionsStateToken(std::string_view bytes) {
    return std::ranges::any_of(kStateTokens, [bytes](std::string_view token) {
        return bytes.find(token) != std::string_view::npos;
    });
}

// What the preamble says about the job, as far as a split depends on it.
struct Preamble {
    std::string bytes;
    bool adobe3 = false;
    bool endProlog = false;
    bool setupOpen = false;
    bool holdsData = false;
    bool pagesAtEnd = false;
    int pagesAnnounced = 0;
    int embeddedDepth = 0;
    bool overflow = false;

    void Note(std::string_view line, bool first) {
        if (first) adobe3 = StartsWith(line, "%!PS-Adobe-3.0") && line.find("EPSF") == line.npos;
        if (StartsWith(line, "%%BeginDocument")) ++embeddedDepth;
        if (StartsWith(line, "%%EndDocument") && embeddedDepth > 0) --embeddedDepth;
        if (embeddedDepth > 0) return;
        if (StartsWith(line, "%%EndProlog")) endProlog = true;
        if (StartsWith(line, "%%BeginSetup")) setupOpen = true;
        if (StartsWith(line, "%%EndSetup")) setupOpen = false;
        if (StartsWith(line, "%%BeginData") || StartsWith(line, "%%BeginBinary")) holdsData = true;
        if (StartsWith(line, "%%Pages:") && pagesAnnounced == 0 && !pagesAtEnd) NotePages(line);
    }

    void NotePages(std::string_view line) {
        std::string_view value = line.substr(8);
        value.remove_prefix(std::min(value.find_first_not_of(" \t"), value.size()));
        if (StartsWith(value, "(atend)")) {
            pagesAtEnd = true;
            return;
        }
        std::from_chars(value.data(), value.data() + value.size(), pagesAnnounced);
    }

    // A job that prepares for pdfmark may link to its pages by number,
    // which an instance holding only some of them would resolve wrongly.
    bool Splittable(const SplitPlan& plan) const {
        const bool enoughPages = pagesAtEnd || pagesAnnounced >= plan.minimumPages;
        return plan.workers > 1 && !overflow && adobe3 && endProlog && !setupOpen && !holdsData &&
               enoughPages && bytes.find("pdfmark") == std::string::npos;
    }
};

class Splitter {
public:
    Splitter(JobReader& job, const SplitPlan& plan, SplitSink& sink)
        : m_lines(job), m_plan(plan), m_sink(sink) {}

    SplitResult Run() {
        Preamble preamble;
        const std::optional<JobPiece> firstPage = ReadPreamble(preamble);
        const bool split = firstPage && preamble.Splittable(m_plan);
        m_workers = m_sink.Start(split ? m_plan.workers : 1);
        if (m_workers < 1) {
            m_result.stopped = true;
        } else if (m_workers == 1) {
            if (Send(0, preamble.bytes) && (!firstPage || Send(0, firstPage->bytes))) PassRest(0);
        } else {
            m_result.workers = m_workers;
            m_counts.assign(static_cast<std::size_t>(m_workers), 0);
            if (Broadcast(preamble.bytes)) DealPages(*firstPage);
        }
        return m_result;
    }

private:
    // Everything before the first page outside an embedded document; the
    // first page's line is returned, not held.
    std::optional<JobPiece> ReadPreamble(Preamble& preamble) {
        bool first = true;
        while (const std::optional<JobPiece> piece = m_lines.Next()) {
            if (piece->startsLine) {
                const std::string_view line = piece->Line();
                if (preamble.embeddedDepth == 0 && IsPageStart(line)) return piece;
                preamble.Note(line, first);
                first = false;
            }
            preamble.bytes += piece->bytes;
            if (preamble.bytes.size() > m_plan.holdLimit) {
                preamble.overflow = true;
                return std::nullopt;
            }
        }
        return std::nullopt;
    }

    void DealPages(const JobPiece& firstPage) {
        std::string page(firstPage.bytes);
        std::string carry;  // the end of the last piece, for a token cut between two
        while (const std::optional<JobPiece> piece = m_lines.Next()) {
            const std::string_view line = piece->Line();
            if (IsPageStart(line) || StartsWith(line, "%%Trailer")) {
                if (!Deal(page)) return;
                page.clear();
                // The trailer may mark up the document (pdfmark), which only
                // the instance holding a page for every page can do.
                if (!IsPageStart(line)) return SendRest(0, piece->bytes);
            } else if (LeavesStateBehind(line) || PieceMentionsStateToken(*piece, carry)) {
                return SerialTail(page, piece->bytes);
            }
            page += piece->bytes;
            if (page.size() > m_plan.holdLimit) return SerialTail(page, {});
        }
        // A job cut off mid-page still hands on what came of the page.
        if (!page.empty() && Deal(page)) Send(0, {});
    }

    static bool PieceMentionsStateToken(const JobPiece& piece, std::string& carry) {
        std::string seam = piece.startsLine ? std::string() : carry;
        seam += piece.bytes.substr(0, kLongestToken);
        carry =
            piece.bytes.substr(piece.bytes.size() - std::min(piece.bytes.size(), kLongestToken));
        return MentionsStateToken(seam) || MentionsStateToken(piece.bytes);
    }

    bool Deal(const std::string& page) {
        if (m_chunkLeft == 0) {
            m_chunkWorker = m_sink.NextWorker();
            if (m_chunkWorker < 0) {
                m_result.stopped = true;
                return false;
            }
            m_chunkLeft = m_plan.chunkPages;
        }
        --m_chunkLeft;
        const auto worker = static_cast<std::size_t>(m_chunkWorker);
        PartPage placed{worker, m_counts[worker]++};
        if (worker != 0) {
            placed.standIn = m_counts[0]++;
            ++m_standInsDue;
        }
        m_result.dealt.push_back(placed);
        return Send(m_chunkWorker, page);
    }

    void SerialTail(const std::string& held, std::string_view piece) {
        m_result.serialTail = true;
        if (Send(0, held)) SendRest(0, piece);
    }

    void SendRest(int worker, std::string_view piece) {
        if (Send(worker, piece)) PassRest(worker);
    }

    void PassRest(int worker) {
        while (const std::optional<std::string_view> block = m_lines.NextBlock())
            if (!Send(worker, *block)) return;
    }

    bool Broadcast(std::string_view bytes) {
        for (int worker = 0; worker < m_workers; ++worker)
            if (!Send(worker, bytes)) return false;
        return true;
    }

    // The stand-ins due to instance 0 go ahead of whatever it is sent next,
    // so it waits for none of them while the other instances are fed.
    bool Send(int worker, std::string_view bytes) {
        if (worker == 0 && m_standInsDue > 0) {
            const std::string standIns = StandInPages(m_standInsDue);
            m_standInsDue = 0;
            if (!Send(0, standIns)) return false;
        }
        if (bytes.empty() || m_sink.Send(worker, bytes)) return true;
        m_result.stopped = true;
        return false;
    }

    JobLines m_lines;
    const SplitPlan& m_plan;
    SplitSink& m_sink;
    SplitResult m_result;
    int m_workers = 1;
    std::vector<int> m_counts;
    int m_chunkWorker = 0;
    int m_chunkLeft = 0;
    int m_standInsDue = 0;  // pages dealt elsewhere that instance 0 has not stood in for
};

}  // namespace

std::string StandInPages(int count) {
    // Ghostscript's own showpage, whatever the job made of the name.
    return std::to_string(count) + " {systemdict /showpage get exec} repeat\n";
}

SplitResult SplitJob(JobReader& job, const SplitPlan& plan, SplitSink& sink) {
    return Splitter(job, plan, sink).Run();
}
