// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ui/main_dialog_presenter.h"

#include "settings/settings_keys.h"
#include "ui/dialog_templates.h"
#include "ui/help_addresses.h"
#include "ui/label_fit.h"
#include "ui/summaries.h"

// Drives the main dialog between its view and the settings record. Show fills the window from the
// settings; afterwards OnSelected and OnClicked pass the user's choices to the dialog rules and
// refresh the texts that depend on them. OnOk reads the lists back from the view and hands them to
// HandleOk, at most once. Settings, services, view and sub-dialogs are held by reference, so they
// must outlive the presenter.
MainDialogPresenter::MainDialogPresenter(ConversionSettings& settings, DialogServices& services,
                                         DialogMode mode, JobConversion convertJob,
                                         DialogView& view, SubDialogs& subDialogs)
    : m_settings(settings),
      m_services(services),
      m_mode(mode),
      m_convertJob(std::move(convertJob)),
      m_view(view),
      m_subDialogs(subDialogs) {}

// Call it once for each window: AddMenuItem appends, so a second call would list the Help commands
// twice.
void MainDialogPresenter::Show() {
    m_view.AddMenuItem(ctl::kHelp, kCmdOnlineHelp, "Online Help");
    m_view.AddMenuItem(ctl::kHelp, kCmdEmailSupport, "Email Support");
    m_view.AddMenuItem(ctl::kHelp, kCmdCheckForUpdate, "Check for Update");
    m_view.SetText(ctl::kOk, DefaultButtonText(m_mode));

    // A stored index outside its list appears as the first entry, but the settings keep the stored
    // number until a list change or OK overwrites it.
    const ListSelections shown = ShownLists(m_settings);
    m_view.Select(ctl::kOptimization, shown.outputParam);
    ShowDescription(shown.outputParam);
    m_view.Select(ctl::kSaveAs, shown.saveAs);
    ShowFolderRow(InitialFolderRow(m_settings));
    m_view.Select(ctl::kAfterFinished, shown.afterFinished);
    m_view.Select(ctl::kCompatibility, shown.pdfCompatibility);
    ShowCompatibilityNote();
    // When the flag does not count as checked, the summary label is not touched at all.
    if (CountsAsChecked(m_settings, &ConversionSettings::keepProperties)) ShowPropertiesSummary();
    if (CountsAsChecked(m_settings, &ConversionSettings::keepPermissions)) ShowSecuritySummary();
}

void MainDialogPresenter::ShowDescription(int index) {
    m_view.SetText(ctl::kDescription, OptimizationDescription(index));
}

void MainDialogPresenter::ShowFolderRow(const FolderRow& row) {
    // The label is measured in its own font and cut here, so a long folder path ends in "..."
    // instead of running past the label's edge.
    m_view.SetText(ctl::kFolderLabel, CutWithEllipsis(row.label, m_view.Width(ctl::kFolderLabel),
                                                      [this](const std::string& text) {
                                                          return m_view.TextWidth(ctl::kFolderLabel,
                                                                                  text);
                                                      }));
    m_view.Enable(ctl::kOpenFolder, row.openFolderEnabled);
}

void MainDialogPresenter::ShowPropertiesSummary() {
    m_view.SetText(ctl::kPropertiesSummary, BuildPropertiesSummary(m_settings));
}

// The security settings also decide the encryption and with it the written PDF version, so the
// compatibility note is refreshed together with the summary.
void MainDialogPresenter::ShowSecuritySummary() {
    m_view.SetText(ctl::kSecuritySummary, BuildSecuritySummary(m_settings));
    ShowCompatibilityNote();
}

// The level the security settings make the PDF be written at, beside the
// level chosen.
void MainDialogPresenter::ShowCompatibilityNote() {
    m_view.SetText(ctl::kCompatibilityNote, CompatibilityNote(m_settings));
}

void MainDialogPresenter::OnCompatibilityChanged() {
    if (const auto refusal =
            StorePDFCompatibility(m_settings, m_view.Selection(ctl::kCompatibility))) {
        m_services.ShowError(*refusal);
        // A refused level was not stored, so the settings still give the former entry. The list
        // must go back to it, because OK stores whatever the lists show.
        m_view.Select(ctl::kCompatibility, ShownLists(m_settings).pdfCompatibility);
    }
    // Runs after a refusal too, so the note matches the level that is really stored.
    ShowCompatibilityNote();
}

void MainDialogPresenter::OnSelected(int id) {
    switch (id) {
        case ctl::kSaveAs:
            OnSaveAsChanged();
            break;
        case ctl::kOptimization:
            StoreOutputParam(m_settings, m_view.Selection(id));
            ShowDescription(m_view.Selection(id));
            break;
        case ctl::kCompatibility:
            OnCompatibilityChanged();
            break;
        // The After Finished list has no case here: its entry is read and stored only on OK.
        default:
            break;
    }
}

void MainDialogPresenter::OnSaveAsChanged() {
    const SaveAsOutcome outcome = HandleSaveAsChange(
        m_settings, m_view.Selection(ctl::kSaveAs),
        [this](const std::string& start) { return m_services.ChooseFolder(start); });
    // The outcome may differ from what the user picked: a cancelled folder choice comes back as
    // entry 0, and the list has to follow.
    m_view.Select(ctl::kSaveAs, outcome.listSelection);
    // Unset after a cancelled folder choice, which leaves label and button as they were.
    if (outcome.folderRow) ShowFolderRow(*outcome.folderRow);
}

void MainDialogPresenter::OnClicked(int id) {
    switch (id) {
        case ctl::kEditProperties:
            // False means the dialog was not confirmed with OK, so the summary on screen stays.
            if (m_subDialogs.RunPropertiesDialog()) ShowPropertiesSummary();
            break;
        case ctl::kEditSecurity:
            if (m_subDialogs.RunSecurityDialog()) ShowSecuritySummary();
            break;
        case ctl::kOpenFolder:
            OpenFolder();
            break;
        case ctl::kHelp:
            OpenHelp(kCmdOnlineHelp);
            break;
        default:
            // The Help menu's commands arrive here as ids, 200 to 202, and are looked up as
            // addresses.
            OpenHelp(id);
            break;
    }
}

void MainDialogPresenter::OpenFolder() {
    // The folder is checked at each click, so one deleted since it was chosen gives the message.
    // With no folder set, nothing happens.
    if (const auto folder = FolderToOpen(m_settings)) {
        m_services.OpenWithDefaultHandler(*folder);
    } else if (!m_settings.specificFolder.empty()) {
        m_services.ShowError(MissingFolderMessage(m_settings.specificFolder));
    }
}

// Only the menu's commands have addresses; any other id opens nothing.
void MainDialogPresenter::OpenHelp(int command) {
    if (const auto address = HelpAddress(command)) m_services.OpenWithDefaultHandler(*address);
}

ListSelections MainDialogPresenter::Lists() const {
    // The order must follow the fields of ListSelections. All four are ints, so the compiler would
    // not notice two swapped ones.
    return {m_view.Selection(ctl::kSaveAs), m_view.Selection(ctl::kAfterFinished),
            m_view.Selection(ctl::kCompatibility), m_view.Selection(ctl::kOptimization)};
}

bool MainDialogPresenter::OnOk() {
    // The progress window answers messages while the job converts, so a
    // second OK already queued (a double click, Enter pressed twice) would
    // start another conversion inside the first, both reading the one job.
    if (m_okTaken) return false;
    // Checked before m_okTaken is set, so after a refusal the user can change the passwords and
    // press OK again.
    if (const auto refusal = OkRefusal(m_settings, m_mode)) {
        m_services.ShowError(*refusal);
        return false;
    }
    // Set before the conversion starts, since the second OK would arrive during it, and not
    // cleared afterwards.
    m_okTaken = true;
    m_view.Hide();
    // The lists are read after Hide, which only takes the window off the screen; the controls
    // still answer.
    HandleOk(m_settings, m_mode, Lists(), m_convertJob);
    return true;
}
