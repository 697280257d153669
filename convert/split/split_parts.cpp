// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/split/split_parts.h"

#include <exception>
#include <new>

#include "convert/pdf/pdf_copy_join.h"
#include "convert/pdf/pdf_page_count.h"
#include "convert/split/part_marks.h"
#include "platform/file_system.h"

// Opens every path as a PdfPart and keeps all of them or none: one that cannot be opened empties
// m_copyable, which is how the other methods know to work from m_paths instead. Both lists keep
// the same order, so a part's index means the same in either.
SplitParts::SplitParts(std::vector<std::string> paths) : m_paths(std::move(paths)) {
    try {
        for (const std::string& path : m_paths) m_copyable.emplace_back(path);
    } catch (const std::bad_alloc&) {
        throw;  // libqpdf would need more memory still
    } catch (const std::exception&) {
        m_copyable.clear();
    }
}

std::optional<std::vector<int>> SplitParts::PageCounts(std::string& reason) const {
    std::vector<int> counts;
    for (const PdfPart& part : m_copyable) counts.push_back(static_cast<int>(part.Pages().size()));
    if (!m_copyable.empty()) return counts;
    for (const std::string& path : m_paths) {
        const PageCount count = CountPdfPages(path);
        if (!count.pages) {
            reason = count.reason;
            return std::nullopt;
        }
        counts.push_back(*count.pages);
    }
    return counts;
}

// After a failed opening the list is empty, which the check answers with false.
bool SplitParts::MarkedOnlyTheirPages(const SplitResult& split) {
    return PartsMarkedOnlyTheirPages(m_copyable, split);
}

MergeResult SplitParts::Join(const std::vector<PartPage>& order, const std::string& output) {
    if (!m_copyable.empty()) {
        try {
            // The flag is set only once the copy has returned, so a copy that throws leaves it
            // false.
            CopyJoinParts(m_copyable, order, output);
            m_joinedByCopy = true;
            return {true, {}};
        } catch (const std::bad_alloc&) {
            // Whatever the copy had written goes before the error passes on.
            RemoveFile(output);
            throw;
        } catch (const std::exception&) {
            // libqpdf reads what the copy could not, or says why it cannot either.
            RemoveFile(output);
        }
    }
    return MergePdfParts(m_paths, order, output);
}
