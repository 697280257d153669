// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "convert/conversion_progress.h"
#include "ui/progress_rules.h"

// What a toolkit's progress window does for the presenter: the window
// itself, made when it is first opened and gone when it is closed.
class ProgressView {
public:
    // Shows the window, in front, with the document's title.
    virtual void Open(const std::string& title) = 0;
    virtual void ShowPages(const std::string& pages) = 0;
    // Lets the window handle what happened to it meanwhile (drawing, the
    // user's clicks): Ghostscript runs on the window's own thread.
    virtual void HandleEvents() = 0;
    // True once the user pressed Cancel or closed the window.
    virtual bool CancelRequested() const = 0;
    virtual void Close() = 0;

protected:
    ~ProgressView() = default;
};

// Feeds a progress window from a running conversion: opens it once the rules
// say so, gives it the pages at the rules' pace, and stops the conversion
// when the user cancels. The same for every toolkit.
class ProgressPresenter : public ConversionProgress {
public:
    using Now = std::function<ProgressRules::Clock::time_point()>;

    explicit ProgressPresenter(ProgressView& view, Now now = &ProgressRules::Clock::now)
        : m_view(view), m_now(std::move(now)) {}

    void Begin(const std::string& title, int totalPages) override;
    bool Continue(int pagesDone) override;
    void End() override;

private:
    ProgressView& m_view;
    Now m_now;
    std::optional<ProgressRules> m_rules;
    bool m_open = false;
};
