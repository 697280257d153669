// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ui/qt/scrivanto_dlg.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "convert/settings_keys.h"
#include "ui/dialog_services.h"
#include "ui/help_addresses.h"
#include "ui/label_fit.h"
#include "ui/qt/cool_btn.h"
#include "ui/qt/dialog_pdf_properties.h"
#include "ui/qt/dialog_pdf_security.h"
#include "ui/qt/tool_tip_static.h"
#include "ui/summaries.h"

namespace {

constexpr Qt::WindowFlags kMainDialogFlags =
    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
    Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint;

QString FromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

void CentreOnScreen(QWidget& window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

}  // namespace

CScrivantoDlg::CScrivantoDlg(ConversionSettings& settings, DialogServices& services,
                             DialogMode mode, JobConversion convertJob, QWidget* parent)
    : QDialog(parent, kMainDialogFlags),
      m_settings(settings),
      m_services(services),
      m_mode(mode),
      m_convertJob(std::move(convertJob)),
      m_view(*this, MainDialogTemplate()) {
    // Built in rather than named from an icon theme, which may not be there.
    setWindowIcon(QIcon(QStringLiteral(":/scrivanto/scrivanto.ico")));
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    auto* help = m_view.Control<CCoolBtn>(ctl::kHelp);
    help->m_commandTarget = this;
    help->AddMenuItem(kCmdOnlineHelp, QStringLiteral("Online Help"));
    help->AddMenuItem(kCmdEmailSupport, QStringLiteral("Email Support"));
    help->AddMenuItem(kCmdCheckForUpdate, QStringLiteral("Check for Update"));

    m_view.Control<QPushButton>(ctl::kOk)->setText(FromUtf8(DefaultButtonText(m_mode)));
    CentreOnScreen(*this);

    const ListSelections shown = ShownLists(m_settings);
    auto* optimization = m_view.Control<QComboBox>(ctl::kOptimization);
    optimization->setCurrentIndex(shown.outputParam);
    ShowDescription(shown.outputParam);
    auto* saveAs = m_view.Control<QComboBox>(ctl::kSaveAs);
    saveAs->setCurrentIndex(shown.saveAs);
    ShowFolderRow(InitialFolderRow(m_settings));
    m_view.Control<QComboBox>(ctl::kAfterFinished)->setCurrentIndex(shown.afterFinished);
    auto* compatibility = m_view.Control<QComboBox>(ctl::kCompatibility);
    compatibility->setCurrentIndex(shown.pdfCompatibility);
    if (CountsAsChecked(m_settings, &ConversionSettings::PropertiesAlways)) {
        m_view.Control<CToolTipStatic>(ctl::kPropertiesSummary)
            ->SetLabelText(FromUtf8(BuildPropertiesSummary(m_settings)));
    }
    if (CountsAsChecked(m_settings, &ConversionSettings::PermissionsAlways)) {
        m_view.Control<CToolTipStatic>(ctl::kSecuritySummary)
            ->SetLabelText(FromUtf8(BuildSecuritySummary(m_settings)));
    }

    connect(saveAs, &QComboBox::activated, this, &CScrivantoDlg::OnSaveAsChanged);
    connect(optimization, &QComboBox::activated, this, &CScrivantoDlg::OnOutputChanged);
    connect(compatibility, &QComboBox::activated, this,
            [this](int selection) { StorePDFCompatibility(m_settings, selection); });
    connect(m_view.Control<QPushButton>(ctl::kEditProperties), &QPushButton::clicked, this,
            &CScrivantoDlg::EditProperties);
    connect(m_view.Control<QPushButton>(ctl::kEditSecurity), &QPushButton::clicked, this,
            &CScrivantoDlg::EditSecurity);
    connect(m_view.Control<QPushButton>(ctl::kOpenFolder), &QPushButton::clicked, this,
            &CScrivantoDlg::OpenFolder);
}

void CScrivantoDlg::ShowDescription(int index) {
    m_view.Control<CToolTipStatic>(ctl::kDescription)
        ->SetLabelText(FromUtf8(OptimizationDescription(index)));
}

void CScrivantoDlg::ShowFolderRow(const FolderRow& row) {
    auto* label = m_view.Control<QLabel>(ctl::kFolderLabel);
    const QFontMetrics metrics(label->font());
    label->setText(
        FromUtf8(CutWithEllipsis(row.label, label->width(), [&metrics](const std::string& text) {
            return metrics.horizontalAdvance(QString::fromStdString(text));
        })));
    m_view.Control<QPushButton>(ctl::kOpenFolder)->setEnabled(row.openFolderEnabled);
}

void CScrivantoDlg::OnSaveAsChanged(int selection) {
    const SaveAsOutcome outcome = HandleSaveAsChange(
        m_settings, selection,
        [this](const std::string& start) { return m_services.ChooseFolder(start); });
    m_view.Control<QComboBox>(ctl::kSaveAs)->setCurrentIndex(outcome.listSelection);
    if (outcome.folderRow) ShowFolderRow(*outcome.folderRow);
}

void CScrivantoDlg::OnOutputChanged(int selection) {
    StoreOutputParam(m_settings, selection);
    ShowDescription(selection);
}

void CScrivantoDlg::EditProperties() {
    CDialogPDFProperties dialog(m_settings, this);
    if (dialog.exec() == QDialog::Accepted) {
        m_view.Control<CToolTipStatic>(ctl::kPropertiesSummary)
            ->SetLabelText(FromUtf8(BuildPropertiesSummary(m_settings)));
    }
}

void CScrivantoDlg::EditSecurity() {
    CDialogPDFSecurity dialog(m_settings, m_services, this);
    if (dialog.exec() == QDialog::Accepted) {
        m_view.Control<CToolTipStatic>(ctl::kSecuritySummary)
            ->SetLabelText(FromUtf8(BuildSecuritySummary(m_settings)));
    }
}

void CScrivantoDlg::OpenFolder() {
    if (const auto folder = FolderToOpen(m_settings)) {
        m_services.OpenWithDefaultHandler(*folder);
    } else if (!m_settings.SpecificFolderPath.empty()) {
        m_services.ShowError(MissingFolderMessage(m_settings.SpecificFolderPath));
    }
}

void CScrivantoDlg::OnCommand(int commandId) {
    const int command = commandId == ctl::kHelp ? kCmdOnlineHelp : commandId;
    if (const auto address = HelpAddress(command)) m_services.OpenWithDefaultHandler(*address);
}

ListSelections CScrivantoDlg::Lists() const {
    return {m_view.Control<QComboBox>(ctl::kSaveAs)->currentIndex(),
            m_view.Control<QComboBox>(ctl::kAfterFinished)->currentIndex(),
            m_view.Control<QComboBox>(ctl::kCompatibility)->currentIndex(),
            m_view.Control<QComboBox>(ctl::kOptimization)->currentIndex()};
}

void CScrivantoDlg::accept() {
    hide();
    HandleOk(m_settings, m_mode, Lists(), m_convertJob);
    QDialog::accept();
}
