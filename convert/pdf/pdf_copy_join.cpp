// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/pdf/pdf_copy_join.h"

#include <qpdf/QUtil.hh>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <unordered_map>

#include "convert/pdf/pdf_tokens.h"

namespace {

[[noreturn]] void RefersToNothing(std::size_t part, int number) {
    throw std::runtime_error("part " + std::to_string(part) + " refers to object " +
                             std::to_string(number) + ", which it does not hold");
}

struct ObjectId {
    std::size_t part;
    int number;
};

// Which objects of each part reach the joined file, and which of them are
// only a copy of a stream an earlier object already holds.
class JoinPlan {
public:
    JoinPlan(std::vector<PdfPart>& parts, const std::vector<PartPage>& order)
        : m_parts(parts), m_order(order), m_number(parts.size()) {
        for (const PartPage& page : order) {
            m_pageTree.push_back(PageObject(page));
            // What refers to the empty page standing in for it means it.
            if (page.standIn >= 0)
                m_sameAs.emplace(Key(0, PageObject({0, page.standIn})),
                                 ObjectId{page.part, m_pageTree.back()});
        }
        // The streams are compared among what the pages reach; a stream kept
        // once no longer reaches its own length object, so what is copied is
        // found once more with the shared streams as ends.
        ShareAlikeStreams(Reached());
        Number(Reached());
    }

    int Size() const { return m_pagesRoot + 1; }
    // The page objects in job order, as their parts number them.
    const std::vector<int>& PageTree() const { return m_pageTree; }
    int PagesRoot() const { return m_pagesRoot; }

    // The joined file's number for object `number` of `part`.
    int Renumbered(std::size_t part, int number) const {
        if (number == m_parts[part].PagesRoot()) return m_pagesRoot;
        if (number <= 0 || number >= m_parts[part].ObjectCount()) RefersToNothing(part, number);
        if (const ObjectId* same = SameAs(part, number))
            return Renumbered(same->part, same->number);
        const int renumbered = m_number[part][static_cast<std::size_t>(number)];
        if (renumbered == 0) RefersToNothing(part, number);
        return renumbered;
    }

    // The objects of `part` that are written, in the order they lie in it.
    std::vector<int> Written(std::size_t part) const {
        std::vector<int> written;
        for (int number = 0; number < m_parts[part].ObjectCount(); ++number)
            if (m_number[part][static_cast<std::size_t>(number)] > 0) written.push_back(number);
        std::ranges::sort(written, {},
                          [&](int number) { return m_parts[part].Object(number).offset; });
        return written;
    }

private:
    using Marks = std::vector<std::vector<char>>;

    // The few objects that are another: a stand-in page, a repeated stream.
    static std::uint64_t Key(std::size_t part, int number) {
        return (static_cast<std::uint64_t>(part) << 32) | static_cast<std::uint32_t>(number);
    }
    const ObjectId* SameAs(std::size_t part, int number) const {
        const auto same = m_sameAs.find(Key(part, number));
        return same == m_sameAs.end() ? nullptr : &same->second;
    }

    Marks Reached() const {
        Marks reached(m_parts.size());
        for (std::size_t part = 0; part < m_parts.size(); ++part) {
            const PdfPart& pdf = m_parts[part];
            reached[part].assign(static_cast<std::size_t>(pdf.ObjectCount()), 0);
            std::vector<int> pending;
            if (part == 0) {
                pending.push_back(pdf.Root());
                if (pdf.Info()) pending.push_back(*pdf.Info());
            }
            for (std::size_t at = 0; at < m_order.size(); ++at)
                if (m_order[at].part == part) pending.push_back(m_pageTree[at]);
            while (!pending.empty()) {
                const int number = pending.back();
                pending.pop_back();
                if (number == pdf.PagesRoot()) continue;
                if (number <= 0 || number >= pdf.ObjectCount() || pdf.Object(number).offset == 0)
                    RefersToNothing(part, number);
                char& mark = reached[part][static_cast<std::size_t>(number)];
                if (mark) continue;
                mark = 1;
                if (SameAs(part, number)) continue;
                for (const int reference : pdf.References(number)) pending.push_back(reference);
            }
        }
        return reached;
    }

    int PageObject(const PartPage& page) const {
        if (page.part >= m_parts.size())
            throw std::runtime_error("there is no part " + std::to_string(page.part));
        const std::vector<int>& pages = m_parts[page.part].Pages();
        if (page.page < 0 || static_cast<std::size_t>(page.page) >= pages.size())
            throw std::runtime_error("part " + std::to_string(page.part) + " has no page " +
                                     std::to_string(page.page + 1));
        return pages[static_cast<std::size_t>(page.page)];
    }

    // Each reached stream is compared with the earlier ones of its hash only
    // (every page's contents is such a stream, so they are sorted by hash in
    // a plain list rather than kept in a map); the first of several alike is
    // kept.
    void ShareAlikeStreams(const Marks& reached) {
        struct Stream {
            std::uint32_t hash;
            ObjectId id;
        };
        std::vector<Stream> streams;
        for (std::size_t part = 0; part < m_parts.size(); ++part) {
            for (int number = 0; number < m_parts[part].ObjectCount(); ++number) {
                const PdfPartObject& object = m_parts[part].Object(number);
                if (reached[part][static_cast<std::size_t>(number)] && object.sharable)
                    streams.push_back({object.contentHash, {part, number}});
            }
        }
        std::ranges::stable_sort(streams, {}, &Stream::hash);
        std::vector<ObjectId> kept;
        for (std::size_t at = 0; at < streams.size(); ++at) {
            if (at == 0 || streams[at].hash != streams[at - 1].hash) kept.clear();
            const ObjectId& stream = streams[at].id;
            const auto same = std::ranges::find_if(kept, [&](const ObjectId& earlier) {
                return SameStream(m_parts[earlier.part], earlier.number, m_parts[stream.part],
                                  stream.number);
            });
            if (same != kept.end())
                m_sameAs.emplace(Key(stream.part, stream.number), *same);
            else
                kept.push_back(stream);
        }
    }

    void Number(const Marks& reached) {
        int next = 1;
        for (std::size_t part = 0; part < m_parts.size(); ++part) {
            m_number[part].assign(static_cast<std::size_t>(m_parts[part].ObjectCount()), 0);
            for (std::size_t number = 0; number < m_number[part].size(); ++number)
                if (reached[part][number] && !SameAs(part, static_cast<int>(number)))
                    m_number[part][number] = next++;
        }
        m_pagesRoot = next;
    }

    std::vector<PdfPart>& m_parts;
    const std::vector<PartPage>& m_order;
    std::unordered_map<std::uint64_t, ObjectId> m_sameAs;
    std::vector<std::vector<int>> m_number;
    std::vector<int> m_pageTree;
    int m_pagesRoot = 0;
};

// The joined file, written through a large buffer; every failed write
// throws with the system's reason.
class JoinedFile {
public:
    explicit JoinedFile(const std::string& path) : m_file(QUtil::safe_fopen(path.c_str(), "wb")) {
        std::setvbuf(m_file.Get(), nullptr, _IOFBF, 1 << 20);
    }

    void Put(std::string_view bytes) {
        if (std::fwrite(bytes.data(), 1, bytes.size(), m_file.Get()) != bytes.size()) Fail();
        m_written += bytes.size();
    }
    std::uint64_t Written() const { return m_written; }
    void Close() {
        const bool closed = std::fflush(m_file.Get()) == 0;
        if (!m_file.Close() || !closed) Fail();
    }

private:
    [[noreturn]] static void Fail() {
        throw std::runtime_error(std::string("the joined PDF could not be written: ") +
                                 std::strerror(errno));
    }

    UniqueStdioFile m_file;
    std::uint64_t m_written = 0;
};

// `value` with every reference replaced by the joined file's number.
std::string Renumbered(std::string_view value, const JoinPlan& plan, std::size_t part) {
    const auto tokens = ReadPdfTokens(value);
    if (!tokens)
        throw std::runtime_error("an object of part " + std::to_string(part) + " is damaged");
    std::string renumbered;
    std::size_t copied = 0;
    for (std::size_t at = 0; at < tokens->size(); ++at) {
        const std::optional<int> reference = ReferenceAt(*tokens, at);
        if (!reference) continue;
        const PdfToken& r = (*tokens)[at + 2];
        renumbered.append(value.substr(copied, (*tokens)[at].offset - copied));
        renumbered += std::to_string(plan.Renumbered(part, *reference)) + " 0 R";
        copied = r.offset + r.text.size();
        at += 2;
    }
    renumbered.append(value.substr(copied));
    return renumbered;
}

std::pair<int, int> VersionNumbers(const std::string& version) {
    const std::size_t dot = version.find('.');
    if (dot == std::string::npos) return {0, 0};
    return {std::atoi(version.substr(0, dot).c_str()), std::atoi(version.substr(dot + 1).c_str())};
}

std::string HighestVersion(const std::vector<PdfPart>& parts) {
    std::string highest = parts.front().Version();
    for (const PdfPart& part : parts)
        if (VersionNumbers(part.Version()) > VersionNumbers(highest)) highest = part.Version();
    return highest;
}

std::string Padded(std::uint64_t value, std::size_t width) {
    std::string text = std::to_string(value);
    return std::string(width - std::min(width, text.size()), '0') + text;
}

}  // namespace

void CopyJoinParts(std::vector<PdfPart>& parts, const std::vector<PartPage>& order,
                   const std::string& output) {
    if (parts.empty()) throw std::runtime_error("there are no parts");
    const JoinPlan plan(parts, order);
    std::vector<std::uint64_t> offsets(static_cast<std::size_t>(plan.Size()), 0);
    JoinedFile file(output);
    file.Put("%PDF-" + HighestVersion(parts) + "\n%\xE2\xE3\xCF\xD3\n");
    for (std::size_t part = 0; part < parts.size(); ++part) {
        for (const int number : plan.Written(part)) {
            const std::string region = parts[part].Region(number);
            const PdfObjectText text = SplitObject(region, number);
            const int renumbered = plan.Renumbered(part, number);
            offsets[static_cast<std::size_t>(renumbered)] = file.Written();
            file.Put(std::to_string(renumbered) + " 0 obj\n");
            file.Put(Renumbered(text.value, plan, part));
            if (!text.stream.empty()) {
                file.Put("\n");
                file.Put(text.stream);
            }
            file.Put("\nendobj\n");
        }
    }
    offsets[static_cast<std::size_t>(plan.PagesRoot())] = file.Written();
    std::string tree = std::to_string(plan.PagesRoot()) + " 0 obj\n<</Type/Pages/Count " +
                       std::to_string(order.size()) + "/Kids[";
    for (std::size_t at = 0; at < order.size(); ++at)
        tree += std::to_string(plan.Renumbered(order[at].part, plan.PageTree()[at])) + " 0 R\n";
    file.Put(tree + "]>>\nendobj\n");

    const std::uint64_t table = file.Written();
    file.Put("xref\n0 " + std::to_string(plan.Size()) + "\n0000000000 65535 f \n");
    for (std::size_t number = 1; number < offsets.size(); ++number)
        file.Put(Padded(offsets[number], 10) + " 00000 n \n");
    std::string trailer = "trailer\n<</Size " + std::to_string(plan.Size()) + "/Root " +
                          std::to_string(plan.Renumbered(0, parts[0].Root())) + " 0 R";
    if (parts[0].Info())
        trailer += "/Info " + std::to_string(plan.Renumbered(0, *parts[0].Info())) + " 0 R";
    if (!parts[0].IdText().empty()) trailer += "/ID " + parts[0].IdText();
    file.Put(trailer + ">>\nstartxref\n" + std::to_string(table) + "\n%%EOF\n");
    file.Close();
}
