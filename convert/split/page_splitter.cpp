// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/split/page_splitter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>

#include "convert/job/job_lines.h"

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
    bool inHeader = true;

    void Note(std::string_view line, bool first) {
        if (first) adobe3 = StartsWith(line, "%!PS-Adobe-3.0") && line.find("EPSF") == line.npos;
        // The header runs to "%%EndComments" or to the first line that is no
        // comment; writers put comments of their own in it ("%Produced by").
        if (!first && (StartsWith(line, "%%EndComments") || !StartsWith(line, "%")))
            inHeader = false;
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

    bool EnoughPages(const SplitPlan& plan) const {
        return pagesAtEnd || pagesAnnounced >= plan.minimumPages;
    }

    // Once this is false, nothing later in the job can make it split.
    bool MaySplit(const SplitPlan& plan) const {
        return plan.workers > 1 && adobe3 && !overflow && (inHeader || EnoughPages(plan));
    }

    // A job that prepares for pdfmark may link to its pages by number,
    // which an instance holding only some of them would resolve wrongly.
    bool Splittable(const SplitPlan& plan) const {
        return MaySplit(plan) && endProlog && !setupOpen && !holdsData &&
               bytes.find("pdfmark") == std::string::npos;
    }
};

class Splitter {
public:
    Splitter(JobReader& job, const SplitPlan& plan, SplitSink& sink, SplitWitness& witness)
        : m_lines(job), m_plan(plan), m_sink(sink), m_witness(witness) {}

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
            m_result.leadIns.assign(static_cast<std::size_t>(m_workers), 0);
            m_takenUp.assign(static_cast<std::size_t>(m_workers), false);
            m_takenUp[0] = true;
            m_pagesAnnounced = preamble.pagesAnnounced;
            if (SendOrigins() && Broadcast(preamble.bytes)) DealPages(*firstPage);
        }
        return m_result;
    }

private:
    // Everything before the first page outside an embedded document; the
    // first page's line is returned, not held. Reading stops, with nothing
    // returned, as soon as the job cannot split: its bytes go on at once.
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
            preamble.overflow = preamble.bytes.size() > m_plan.holdLimit;
            if (!preamble.MaySplit(m_plan)) return std::nullopt;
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
                std::swap(m_previousPage, page);
                page.clear();
                // The trailer may mark up the document (pdfmark), which only
                // the instance holding a page for every page can do.
                if (!IsPageStart(line)) {
                    if (HandOver(0)) SendRest(0, piece->bytes);
                    return;
                }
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
            // The first chunk goes on from the preamble in instance 0, whose
            // page numbers are the job's.
            const int next = m_result.dealt.empty() ? 0 : m_sink.NextWorker();
            if (next < 0) {
                m_result.stopped = true;
                return false;
            }
            if (!HandOver(next)) return false;
            m_chunkLeft = ChunkPages();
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

    int ChunkPages() const {
        if (m_pagesAnnounced <= 0) return m_plan.chunkPages;
        const int left = m_pagesAnnounced - static_cast<int>(m_result.dealt.size());
        return std::clamp(left / (2 * m_workers), m_plan.chunkPages,
                          std::max(m_plan.chunkPages, m_plan.longestChunkPages));
    }

    // The job goes on in `next` from here. Where it passes from one instance
    // to another, the one it leaves reports the state its pages left behind
    // and the one taking it up reports its own; an instance taking the job
    // up for the first time first converts the page before, so that it is
    // in the state that page leaves, as far as the page alone decides it.
    bool HandOver(int next) {
        const int previous = m_chunkWorker;
        m_chunkWorker = next;
        if (m_result.dealt.empty() || next == previous) return true;
        if (!Send(previous, m_witness.Leaving(previous))) return false;
        const auto index = static_cast<std::size_t>(next);
        if (!m_takenUp[index]) {
            m_takenUp[index] = true;
            ++m_counts[index];
            ++m_result.leadIns[index];
            if (!Send(next, m_previousPage)) return false;
        }
        return Send(next, m_witness.Resuming(next));
    }

    void SerialTail(const std::string& held, std::string_view piece) {
        m_result.serialTail = true;
        if (HandOver(0) && Send(0, held)) SendRest(0, piece);
    }

    void SendRest(int worker, std::string_view piece) {
        if (Send(worker, piece)) PassRest(worker);
    }

    void PassRest(int worker) {
        while (const std::optional<std::string_view> block = m_lines.NextBlock())
            if (!Send(worker, *block)) return;
    }

    bool SendOrigins() {
        for (int worker = 0; worker < m_workers; ++worker)
            if (!Send(worker, m_witness.Origin(worker))) return false;
        return true;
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
    SplitWitness& m_witness;
    SplitResult m_result;
    int m_workers = 1;
    std::vector<int> m_counts;
    std::vector<bool> m_takenUp;  // per instance: it has converted the job's pages in order
    std::string m_previousPage;   // the last page dealt
    int m_chunkWorker = 0;
    int m_chunkLeft = 0;
    int m_pagesAnnounced = 0;  // 0: not known until the trailer
    int m_standInsDue = 0;     // pages dealt elsewhere that instance 0 has not stood in for
};

}  // namespace

std::string StandInPages(int count) {
    // Ghostscript's own operators, whatever the job made of their names; the
    // reset of the graphics state is taken back, as the pages stood in for
    // did not reset this instance's state.
    return "systemdict begin gsave " + std::to_string(count) + " {showpage} repeat grestore end\n";
}

SplitResult SplitJob(JobReader& job, const SplitPlan& plan, SplitSink& sink,
                     SplitWitness& witness) {
    return Splitter(job, plan, sink, witness).Run();
}
