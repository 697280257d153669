// SPDX-License-Identifier: AGPL-3.0-or-later
// The yardstick for how fast the options dialog can appear: a bare Qt 6
// dialog of the same kind (four lists and a button) and nothing else.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QVBoxLayout>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Bare dialog"));
    auto* layout = new QVBoxLayout(&dialog);
    for (int i = 0; i < 4; ++i) {
        auto* list = new QComboBox(&dialog);
        list->addItems({QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")});
        layout->addWidget(list);
    }
    layout->addWidget(new QPushButton(QStringLiteral("Save"), &dialog));
    return dialog.exec();
}
