// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ui/qt/qt_dialog_services.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

#include "platform/desktop_shell.h"
#include "ui/product_name.h"
#include "ui/save_dialog_texts.h"

namespace {

// Runs the modal file dialogs and message boxes and hands the answers back as strings. The three
// message methods differ only in the icon they pass to ShowMessage, while both file dialogs are
// configured by their method and then run through ChosenPath, which turns a cancelled dialog into
// an empty optional. Each window blocks in exec() until the user answers, and its parent is
// whichever window is active at that moment.
void ShowMessage(QMessageBox::Icon icon, const std::string& text) {
    QMessageBox box(icon, QString::fromUtf8(kProductName), QString::fromStdString(text),
                    QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

// "PDF Files (*.pdf)", "All Files (*)".
QStringList NameFilters() {
    QStringList filters;
    for (const SaveFileType& type : kSaveFileTypes) {
        // An empty extension stands for all files and gives "*"; for the others the dot is added
        // here, so the table holds "pdf", not ".pdf".
        const QString pattern = *type.extension ? "*." + QString::fromUtf8(type.extension) : "*";
        filters.append(QString::fromUtf8(type.name) + " (" + pattern + ")");
    }
    return filters;
}

std::optional<std::string> ChosenPath(QFileDialog& dialog) {
    // The second test keeps constFirst() off an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst().toStdString();
}

}  // namespace

std::optional<std::string> QtDialogServices::AskOutputPath(const std::string& proposedName,
                                                           const std::string& folder) {
    QFileDialog dialog(QApplication::activeWindow(), QString::fromUtf8(kSaveDialogTitle));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(NameFilters());
    // Qt appends this suffix only to a name typed without one.
    dialog.setDefaultSuffix(QString::fromUtf8(kSavedFileExtension));
    // With no folder given, the dialog starts in the directory Qt picks.
    if (!folder.empty()) dialog.setDirectory(QString::fromStdString(folder));
    dialog.selectFile(QString::fromStdString(proposedName));
    return ChosenPath(dialog);
}

void QtDialogServices::ShowError(const std::string& text) {
    ShowMessage(QMessageBox::Critical, text);
}

void QtDialogServices::ShowWarning(const std::string& text) {
    ShowMessage(QMessageBox::Warning, text);
}

void QtDialogServices::ShowInformation(const std::string& text) {
    ShowMessage(QMessageBox::Information, text);
}

std::optional<std::string> QtDialogServices::ChooseFolder(const std::string& startFolder) {
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setDirectory(QString::fromStdString(startFolder));
    return ChosenPath(dialog);
}

void QtDialogServices::OpenWithDefaultHandler(const std::string& target) {
    OpenWithDefaultApplication(target);
}
