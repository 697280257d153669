// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ui/progress_rules.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = ProgressRules::Clock;

TEST(ProgressRules, WindowAppearsOnlyAfterHalfASecondThenRefreshesThrottled) {
    const Clock::time_point start{};
    ProgressRules rules("Report", 10, start);
    struct Step {
        std::chrono::milliseconds at;
        bool due;
    };
    // Both limits are inclusive: the window is due at exactly 500 ms, and the next refresh at
    // exactly 540, 40 ms after the last one, while 539 is still too early.
    const std::vector<Step> steps = {
        {0ms, false},   {100ms, false}, {499ms, false}, {500ms, true},
        {520ms, false}, {539ms, false}, {540ms, true},  {900ms, true},
    };
    for (const Step& step : steps) {
        // A true answer also restarts the 40 ms interval, so the steps must run in rising order
        // and ask once each.
        EXPECT_EQ(rules.RefreshDue(start + step.at), step.due) << step.at.count() << " ms";
        EXPECT_EQ(rules.Visible(), step.at >= 500ms) << step.at.count() << " ms";
    }
}

// The window waits for the user until the next thing falls due, never past
// the end of a cancel's grace; Ghostscript's grace counts from the first
// cancel.
TEST(ProgressRules, WaitsEndWhenSomethingFallsDueAndTheGraceEndsOnce) {
    const Clock::time_point start{};
    ProgressRules rules("Report", 10, start);
    struct Step {
        std::chrono::milliseconds at;
        bool refresh;  // RefreshDue is asked at this step
        bool cancel;   // the user cancels at this step
        std::chrono::milliseconds wait;
        bool graceOver;
    };
    // At 120 ms, 380 remain until the window is due at 500. The cancel at 600 sets the end of the
    // grace to 2600, and the second one at 700 doesn't move it. At 700 the wait is 0, because the
    // refresh due at 640 hasn't been asked for. At 2580 the next refresh would fall at 2620, but
    // the grace ends sooner, so the wait is 20.
    const std::vector<Step> steps = {
        {0ms, true, false, 500ms, false},   {120ms, false, false, 380ms, false},
        {500ms, true, false, 40ms, false},  {530ms, false, false, 10ms, false},
        {600ms, true, true, 40ms, false},   {700ms, false, true, 0ms, false},
        {2580ms, true, false, 20ms, false}, {2599ms, false, false, 1ms, false},
        {2600ms, false, false, 0ms, true},  {9000ms, true, false, 0ms, true},
    };
    for (const Step& step : steps) {
        const Clock::time_point now = start + step.at;
        // Refresh and cancel come before the two checks, since both change what WaitFrom returns
        // for the same instant.
        if (step.refresh) rules.RefreshDue(now);
        if (step.cancel) rules.Cancelled(now);
        EXPECT_EQ(rules.WaitFrom(now), step.wait) << step.at.count() << " ms";
        EXPECT_EQ(rules.GraceOver(now), step.graceOver) << step.at.count() << " ms";
    }
}

TEST(ProgressRules, TextsNameTheDocumentAndThePages) {
    struct Case {
        const char* title;
        int total;
        int done;
        const char* titleText;
        const char* pagesText;
    };
    // The total is named only when it is known and not exceeded: 12 pages done of 10 announced
    // drops the "of 10". A count of 1 takes the singular, and an empty title gives "Creating the
    // PDF" without quotation marks.
    const std::vector<Case> cases = {
        {"Report", 10, 3, "Creating \u201cReport\u201d", "3 of 10 pages converted"},
        {"Report", 0, 1, "Creating \u201cReport\u201d", "1 page converted"},
        {"", 0, 7, "Creating the PDF", "7 pages converted"},
        {"Wrong count", 10, 12, "Creating \u201cWrong count\u201d", "12 pages converted"},
        {"Nothing yet", 4, 0, "Creating \u201cNothing yet\u201d", "0 of 4 pages converted"},
    };
    for (const Case& c : cases) {
        const ProgressRules rules(c.title, c.total, Clock::time_point{});
        EXPECT_EQ(rules.TitleText(), c.titleText) << c.title;
        EXPECT_EQ(rules.PagesText(c.done), c.pagesText) << c.title << " " << c.done;
    }
}

}  // namespace
