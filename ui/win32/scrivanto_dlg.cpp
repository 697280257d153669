// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ui/win32/scrivanto_dlg.h"

#include "ui/win32/dialog_pdf_properties.h"
#include "ui/win32/dialog_pdf_security.h"

namespace {

constexpr int kIconResource = 128;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr UINT kToForeground = WM_APP + 1;

}  // namespace

CScrivantoDlg::CScrivantoDlg(ConversionSettings& settings, DialogServices& services,
                             DialogMode mode, JobConversion convertJob)
    : PresentedDialog(MainDialogTemplate()),
      m_settings(settings),
      m_services(services),
      m_presenter(settings, services, mode, std::move(convertJob), *this, *this),
      m_icon(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kIconResource))) {}

void CScrivantoDlg::SetUpWindow() {
    // Above every window that is not topmost itself, so a print job's dialog
    // is never lost behind the printing application. Made so before the
    // labels' tool tips exist: Wine places a window that owns topmost tips
    // just below them, without making it topmost. The template centres it.
    SetWindowPos(Window(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SendMessageW(Window(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_icon));
    SendMessageW(Window(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_icon));
    m_backgroundBrush = UniqueBrush(CreateSolidBrush(kWhite));
    // Only a shown window can come to the foreground, and it shows after this.
    PostMessageW(Window(), kToForeground, 0, 0);
}

bool CScrivantoDlg::RunPropertiesDialog() {
    CDialogPDFProperties dialog(m_settings);
    return dialog.DoModal(Window()) == IDOK;
}

bool CScrivantoDlg::RunSecurityDialog() {
    CDialogPDFSecurity dialog(m_settings, m_services);
    return dialog.DoModal(Window()) == IDOK;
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
        default:
            return ColourRequest(message, wParam, result) ||
                   PresentedDialog::OnMessage(message, wParam, lParam, result);
    }
}
