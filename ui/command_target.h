// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

// A window that receives the commands of a control: a button's own id or
// the id of a menu item.
class CommandTarget {
public:
    virtual void OnCommand(int commandId) = 0;

protected:
    ~CommandTarget() = default;
};
