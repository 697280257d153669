// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <windows.h>

#include <vector>

#include "ui/dialog_templates.h"

// A dialog template laid out in memory exactly as the resource compiler
// would lay it out (DLGTEMPLATE, then one DLGITEMTEMPLATE per control), made
// from the one description of the templates; font "Verdana" 8.
class TemplateImage {
public:
    explicit TemplateImage(const DialogTemplate& dialogTemplate);
    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(m_words.data()); }

private:
    std::vector<WORD> m_words;
};

// Window class atom and styles of one kind of template control.
struct ControlStyle {
    WORD classAtom;
    DWORD style;
};
ControlStyle StyleOf(ControlKind kind);

// Fills the drop-down lists of a dialog made from `dialogTemplate` with their
// items, which a template cannot carry.
void FillLists(HWND dialog, const DialogTemplate& dialogTemplate);
