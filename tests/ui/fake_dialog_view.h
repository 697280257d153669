// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ui/dialog_view.h"
#include "ui/main_dialog_presenter.h"

// A dialog without a screen: keeps what a presenter sets, answers what it
// reads, and runs the sub-dialogs as the test says. Every character is
// kCharWidth pixels wide and every label kLabelWidth wide.
class FakeDialogView : public DialogView, public SubDialogs {
public:
    static constexpr int kCharWidth = 5;
    static constexpr int kLabelWidth = 200;

    std::map<int, std::string> texts;
    std::map<int, bool> checks;
    std::map<int, int> selections;
    std::map<int, bool> enabled;
    std::map<int, std::vector<std::pair<int, std::string>>> menus;
    bool hidden = false;
    // What each sub-dialog does to the settings; its answer is OK or Cancel.
    std::function<bool()> propertiesDialog = [] { return false; };
    std::function<bool()> securityDialog = [] { return false; };

    std::string Text(int id) const override { return Found(texts, id, std::string()); }
    void SetText(int id, const std::string& text) override { texts[id] = text; }
    bool IsChecked(int id) const override { return Found(checks, id, false); }
    void SetChecked(int id, bool checked) override { checks[id] = checked; }
    int Selection(int id) const override { return Found(selections, id, -1); }
    void Select(int id, int index) override { selections[id] = index; }
    void Enable(int id, bool on) override { enabled[id] = on; }
    void AddMenuItem(int buttonId, int commandId, const std::string& text) override {
        menus[buttonId].emplace_back(commandId, text);
    }
    int Width(int) const override { return kLabelWidth; }
    int TextWidth(int, const std::string& text) const override {
        return static_cast<int>(text.size()) * kCharWidth;
    }
    void Hide() override { hidden = true; }
    bool RunPropertiesDialog() override { return propertiesDialog(); }
    bool RunSecurityDialog() override { return securityDialog(); }

private:
    template <class Value>
    static Value Found(const std::map<int, Value>& values, int id, Value otherwise) {
        const auto found = values.find(id);
        return found == values.end() ? otherwise : found->second;
    }
};
