// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

// What a dialog's window tells its presenter: the user's acts on the
// controls, by template id. The toolkit calls these for every control of
// the template; a presenter answers those it cares about.
class DialogPresenter {
public:
    // Fills the controls as the dialog opens.
    virtual void Show() = 0;
    // A button, check box or menu item (by its command id) was clicked.
    virtual void OnClicked(int) {}
    // The user picked an entry of a drop-down list.
    virtual void OnSelected(int) {}
    // The focus left an edit for another control of the same dialog (not
    // for a message box or another program).
    virtual void OnFocusLeft(int) {}
    // OK: true when the dialog may close.
    virtual bool OnOk() = 0;
    virtual void OnCancel() {}

protected:
    ~DialogPresenter() = default;
};
