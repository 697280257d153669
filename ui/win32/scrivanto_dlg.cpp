// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ui/win32/scrivanto_dlg.h"

#include "convert/settings_keys.h"
#include "ui/help_addresses.h"
#include "ui/summaries.h"
#include "ui/win32/dialog_pdf_properties.h"
#include "ui/win32/dialog_pdf_security.h"

namespace {

constexpr int kIconResource = 128;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr UINT kToForeground = WM_APP + 1;

}  // namespace

CScrivantoDlg::CScrivantoDlg(ConversionSettings& settings, DialogServices& services,
                             DialogMode mode, JobConversion convertJob)
    : CDialog(MainDialogTemplate()),
      m_settings(settings),
      m_services(services),
      m_mode(mode),
      m_convertJob(std::move(convertJob)),
      m_icon(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kIconResource))) {
    OnNotification(ctl::kSaveAs, CBN_SELCHANGE, [this] { OnSaveAsChanged(); });
    OnNotification(ctl::kOptimization, CBN_SELCHANGE, [this] { OnOutputChanged(); });
    OnNotification(ctl::kCompatibility, CBN_SELCHANGE,
                   [this] { StorePDFCompatibility(m_settings, Selection(ctl::kCompatibility)); });
    OnCommand(ctl::kEditProperties, [this] { EditProperties(); });
    OnCommand(ctl::kEditSecurity, [this] { EditSecurity(); });
    OnCommand(ctl::kOpenFolder, [this] { OpenFolder(); });
    for (const int command : {kCmdOnlineHelp, kCmdEmailSupport, kCmdCheckForUpdate})
        OnCommand(command, [this, command] { OpenHelp(command); });
    OnCommand(ctl::kHelp, [this] { OpenHelp(kCmdOnlineHelp); });
}

void CScrivantoDlg::BindControls() {
    m_description.SubclassDlgItem(ctl::kDescription, Window());
    m_propertiesSummary.SubclassDlgItem(ctl::kPropertiesSummary, Window());
    m_securitySummary.SubclassDlgItem(ctl::kSecuritySummary, Window());
    m_helpButton.SubclassDlgItem(ctl::kHelp, Window());
}

void CScrivantoDlg::OnInitDialog() {
    // Above every window that is not topmost itself, so a print job's dialog
    // is never lost behind the printing application. Made so before the
    // labels' tool tips exist: Wine places a window that owns topmost tips
    // just below them, without making it topmost. The template centres it.
    SetWindowPos(Window(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    BindControls();
    SendMessageW(Window(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_icon));
    SendMessageW(Window(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_icon));
    m_backgroundBrush = UniqueBrush(CreateSolidBrush(kWhite));

    m_helpButton.m_commandTarget = Window();
    m_helpButton.AddMenuItem(kCmdOnlineHelp, "Online Help");
    m_helpButton.AddMenuItem(kCmdEmailSupport, "Email Support");
    m_helpButton.AddMenuItem(kCmdCheckForUpdate, "Check for Update");

    SetText(ctl::kOk, DefaultButtonText(m_mode));
    // Only a shown window can come to the foreground, and it shows after this.
    PostMessageW(Window(), kToForeground, 0, 0);

    const ListSelections shown = ShownLists(m_settings);
    Select(ctl::kOptimization, shown.outputParam);
    ShowDescription(shown.outputParam);
    Select(ctl::kSaveAs, shown.saveAs);
    ShowFolderRow(InitialFolderRow(m_settings));
    Select(ctl::kAfterFinished, shown.afterFinished);
    Select(ctl::kCompatibility, shown.pdfCompatibility);
    if (CountsAsChecked(m_settings, &ConversionSettings::PropertiesAlways))
        m_propertiesSummary.SetLabelText(BuildPropertiesSummary(m_settings));
    if (CountsAsChecked(m_settings, &ConversionSettings::PermissionsAlways))
        m_securitySummary.SetLabelText(BuildSecuritySummary(m_settings));
}

int CScrivantoDlg::Selection(int listId) const {
    return static_cast<int>(SendDlgItemMessageW(Window(), listId, CB_GETCURSEL, 0, 0));
}

// An index the list does not hold leaves it without a selection.
void CScrivantoDlg::Select(int listId, int index) {
    SendDlgItemMessageW(Window(), listId, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void CScrivantoDlg::ShowDescription(int index) {
    m_description.SetLabelText(OptimizationDescription(index));
}

void CScrivantoDlg::ShowFolderRow(const FolderRow& row) {
    const HWND label = GetDlgItem(Window(), ctl::kFolderLabel);
    RECT client{};
    GetClientRect(label, &client);
    const WindowDc dc(label);
    const auto font =
        SelectedFont(dc.Get(), reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)));
    SetText(ctl::kFolderLabel, CutWithEllipsis(row.label, client.right, GdiMeasure(dc.Get())));
    Enable(ctl::kOpenFolder, row.openFolderEnabled);
}

void CScrivantoDlg::OnSaveAsChanged() {
    const SaveAsOutcome outcome = HandleSaveAsChange(
        m_settings, Selection(ctl::kSaveAs),
        [this](const std::string& start) { return m_services.ChooseFolder(start); });
    Select(ctl::kSaveAs, outcome.listSelection);
    if (outcome.folderRow) ShowFolderRow(*outcome.folderRow);
}

void CScrivantoDlg::OnOutputChanged() {
    const int selection = Selection(ctl::kOptimization);
    StoreOutputParam(m_settings, selection);
    ShowDescription(selection);
}

void CScrivantoDlg::EditProperties() {
    CDialogPDFProperties dialog(m_settings);
    if (dialog.DoModal(Window()) == IDOK)
        m_propertiesSummary.SetLabelText(BuildPropertiesSummary(m_settings));
}

void CScrivantoDlg::EditSecurity() {
    CDialogPDFSecurity dialog(m_settings, m_services);
    if (dialog.DoModal(Window()) == IDOK)
        m_securitySummary.SetLabelText(BuildSecuritySummary(m_settings));
}

void CScrivantoDlg::OpenFolder() {
    if (const auto folder = FolderToOpen(m_settings)) {
        m_services.OpenWithDefaultHandler(*folder);
    } else if (!m_settings.SpecificFolderPath.empty()) {
        m_services.ShowError(MissingFolderMessage(m_settings.SpecificFolderPath));
    }
}

void CScrivantoDlg::OpenHelp(int command) {
    if (const auto address = HelpAddress(command)) m_services.OpenWithDefaultHandler(*address);
}

ListSelections CScrivantoDlg::Lists() const {
    return {Selection(ctl::kSaveAs), Selection(ctl::kAfterFinished), Selection(ctl::kCompatibility),
            Selection(ctl::kOptimization)};
}

void CScrivantoDlg::OnOK() {
    ShowWindow(Window(), SW_HIDE);
    HandleOk(m_settings, m_mode, Lists(), m_convertJob);
    EndDialog(IDOK);
}

bool CScrivantoDlg::PaintMinimised() {
    if (!IsIconic(Window())) return false;
    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(Window(), &paint);
    SendMessageW(Window(), WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    RECT client{};
    GetClientRect(Window(), &client);
    DrawIcon(dc, (client.right - GetSystemMetrics(SM_CXICON) + 1) / 2,
             (client.bottom - GetSystemMetrics(SM_CYICON) + 1) / 2, m_icon);
    EndPaint(Window(), &paint);
    return true;
}

bool CScrivantoDlg::ColourRequest(UINT message, WPARAM dc, INT_PTR& result) const {
    const auto brush = reinterpret_cast<INT_PTR>(m_backgroundBrush.Get());
    switch (message) {
        case WM_CTLCOLORDLG:
            result = brush;
            return true;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORSCROLLBAR:
            SetTextColor(reinterpret_cast<HDC>(dc), RGB(0, 0, 0));
            SetBkColor(reinterpret_cast<HDC>(dc), kWhite);
            result = brush;
            return true;
        default:
            return false;
    }
}

bool CScrivantoDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) {
    switch (message) {
        case WM_PAINT:
            return PaintMinimised();
        case kToForeground:
            SetForegroundWindow(Window());
            return true;
        case WM_QUERYDRAGICON:
            result = reinterpret_cast<INT_PTR>(m_icon);
            return true;
        case WM_DRAWITEM:
            if (wParam != static_cast<WPARAM>(ctl::kHelp)) return false;
            m_helpButton.DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            result = TRUE;
            return true;
        default:
            return ColourRequest(message, wParam, result);
    }
}
