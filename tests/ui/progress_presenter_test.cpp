// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ui/progress_presenter.h"

#include <gtest/gtest.h>

#include "ui/dialog_templates.h"

#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = ProgressRules::Clock;

// Records what the presenter made of the window; the user may press Cancel
// each time it handles its events.
class RecordingView : public ProgressView {
public:
    void Open(CommandTarget& target) override {
        m_target = &target;
        calls.push_back("open");
    }
    void SetText(int id, const std::string& text) override {
        // Only the title gets a prefix; text for any other control is recorded bare, so the page
        // texts stand in the expected lists as they are.
        calls.push_back(id == ctl::kProgressTitle ? "title " + text : text);
    }
    void Show() override { calls.push_back("show"); }
    void Enable(int id, bool enabled) override {
        calls.push_back((enabled ? "enable " : "disable ") + std::to_string(id));
    }
    void HandleEvents(Clock::duration) override {
        calls.push_back("events");
        // Cancel arrives while the presenter is still inside its own HandleEvents call, and again
        // at each later call as long as the flag is set. Open must have run first, since it sets
        // the target.
        if (cancelAtEvents) m_target->OnCommand(ctl::kCancel);
    }
    void Wake() override {}
    void Close() override { calls.push_back("close"); }

    std::vector<std::string> calls;
    bool cancelAtEvents = false;

private:
    CommandTarget* m_target = nullptr;
};

// Time moves only when a test adds to m_now. The clock and the view are declared before the
// presenter, which uses both, so they are built earlier and destroyed later.
class ProgressPresenterTest : public testing::Test {
protected:
    Clock::time_point m_now{};
    RecordingView m_view;
    ProgressPresenter m_presenter{m_view, [] { FAIL() << "a run that stops is never abandoned"; },
                                  [this] { return m_now; }};
};

TEST_F(ProgressPresenterTest, OpensLateRefreshesThrottledAndClosesAtTheEnd) {
    m_presenter.Begin("Отчёты 2026", 3);
    EXPECT_TRUE(m_presenter.Continue(1));
    m_now += 500ms;
    EXPECT_TRUE(m_presenter.Continue(1));
    // At 510 ms only 10 ms have passed since the window opened, so page 2 leaves no entry. At 550
    // ms the next refresh is due and shows page 3, which is why "2 of 3" is missing from the
    // expected calls.
    m_now += 10ms;
    EXPECT_TRUE(m_presenter.Continue(2));
    m_now += 40ms;
    EXPECT_TRUE(m_presenter.Continue(3));
    m_presenter.End();
    const std::vector<std::string> expected = {
        "open",   "title Creating \u201c\u041e\u0442\u0447\u0451\u0442\u044b 2026\u201d",
        "show",   "1 of 3 pages converted",
        "events", "3 of 3 pages converted",
        "events", "close",
    };
    EXPECT_EQ(m_view.calls, expected);
}

// The window says "Cancelling..." and offers Cancel no more, whichever
// toolkit draws it; a second Cancel changes nothing.
TEST_F(ProgressPresenterTest, CancelStopsTheConversionAndThePagesStayCancelling) {
    // A total of 0 means the page count is unknown, so the text reads "4 pages converted" without
    // "of".
    m_presenter.Begin("Report", 0);
    m_now += 500ms;
    m_view.cancelAtEvents = true;
    // This call opens the window and handles its events, where Cancel is pressed, so the same call
    // already answers false.
    EXPECT_FALSE(m_presenter.Continue(4));
    // Between refreshes, as at them, the answer stays "stop".
    EXPECT_FALSE(m_presenter.Continue(5));
    // Makes the next refresh due, which accounts for the second "events" entry. The call before it
    // fell at the same instant as the first refresh and added none.
    m_now += 40ms;
    EXPECT_FALSE(m_presenter.Continue(6));
    m_presenter.End();
    const std::vector<std::string> expected = {"open",      "title Creating \u201cReport\u201d",
                                               "show",      "4 pages converted",
                                               "events",    "Cancelling\u2026",
                                               "disable 2", "events",
                                               "close"};
    EXPECT_EQ(m_view.calls, expected);
}

TEST_F(ProgressPresenterTest, ShortConversionNeverOpensTheWindow) {
    m_presenter.Begin("Report", 1);
    // One millisecond short of the 500 at which the window opens. End then has nothing to close,
    // so not even "close" is recorded.
    m_now += 499ms;
    EXPECT_TRUE(m_presenter.Continue(1));
    m_presenter.End();
    EXPECT_EQ(m_view.calls, std::vector<std::string>{});
}

}  // namespace
