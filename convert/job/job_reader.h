// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

// What one Ghostscript instance reads the job from: the whole job, or the
// share of it one worker of a split conversion was dealt.
class JobReader {
public:
    // Up to `length` bytes into `buffer`: 0 at the end, negative to make
    // Ghostscript stop reading at once.
    virtual int GsStdinRead(char* buffer, int length) = 0;
    // The "%%Page:" markers handed on so far.
    virtual int PagesPassed() const = 0;
    // The pages Ghostscript has finished (see DscCommentWatch), what a
    // progress count shows.
    virtual int PagesFinished() const = 0;

protected:
    ~JobReader() = default;
};
