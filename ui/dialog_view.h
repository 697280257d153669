// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>

// What a presenter asks of one dialog's window, control by template id. Each
// toolkit answers it in a few lines; tests answer it without a screen.
class DialogView {
public:
    // An edit's text; a label's or button's caption.
    virtual std::string Text(int id) const = 0;
    // A summary label also refreshes its tool tip.
    virtual void SetText(int id, const std::string& text) = 0;
    virtual bool IsChecked(int id) const = 0;
    virtual void SetChecked(int id, bool checked) = 0;
    // A drop-down list's entry; -1 for none.
    virtual int Selection(int id) const = 0;
    // An index the list does not hold leaves it without a selection.
    virtual void Select(int id, int index) = 0;
    virtual void Enable(int id, bool enabled) = 0;
    // Appends an item that sends `commandId` to a menu button's menu.
    virtual void AddMenuItem(int buttonId, int commandId, const std::string& text) = 0;
    // A label's inner width and a text's width in the label's font, pixels.
    virtual int Width(int id) const = 0;
    virtual int TextWidth(int id, const std::string& text) const = 0;
    // Takes the window off the screen while the dialog still runs.
    virtual void Hide() = 0;

protected:
    ~DialogView() = default;
};
