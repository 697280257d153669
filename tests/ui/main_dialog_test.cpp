// SPDX-License-Identifier: AGPL-3.0-or-later
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>

#include "fake_dialog_services.h"
#include "qt_test_support.h"
#include "ui/dialog_templates.h"
#include "ui/qt/cool_btn.h"
#include "ui/qt/scrivanto_dlg.h"
#include "ui/qt/tool_tip_static.h"
#include "ui/summaries.h"

// Runs the real dialog under Qt Test with simulated keys and clicks, while folders, links and
// error messages go to a fake. Qt Test calls init before each test and cleanup after it, so a test
// starts from known settings and without a dialog. It then adjusts the settings and calls Open, in
// that order, because the dialog fills its controls from them. The dialog writes back to the same
// settings object, which is where most results are read. Sub-dialogs and menus block the click
// that opens them, so their input has to be arranged beforehand.
class MainDialogTest : public QObject {
    Q_OBJECT

    ConversionSettings m_settings;
    FakeDialogServices m_services;
    std::unique_ptr<CScrivantoDlg> m_dialog;
    // Stays empty until the dialog converts, so it also answers whether a conversion took place.
    std::optional<SecurityVariant> m_converted;
    bool m_visibleDuringConversion = false;

    // Clears the last conversion and shows a new dialog. The callback reads m_dialog when OK is
    // pressed, by which time the pointer is set.
    void Open(DialogMode mode) {
        m_converted.reset();
        m_dialog = std::make_unique<CScrivantoDlg>(
            m_settings, m_services, mode, [this](SecurityVariant variant) {
                m_converted = variant;
                // Has to be recorded inside the callback: once OK has finished, the dialog is
                // hidden in either case.
                m_visibleDuringConversion = m_dialog->isVisible();
            });
        QVERIFY(ShowActive(*m_dialog));
    }
    // The plain QWidget default is enough for clicks, keys and focus. Name the type to reach
    // members such as text or currentIndex.
    template <class Widget = QWidget>
    Widget* Control(int id) const {
        return FindControl<Widget>(*m_dialog, id);
    }
    QComboBox* List(int id) const { return Control<QComboBox>(id); }
    QString Label(int id) const { return Control<CToolTipStatic>(id)->fullText(); }
    void Click(int id) { QTest::mouseClick(Control(id), Qt::LeftButton); }
    // Picks the next entry of a closed list with the keyboard.
    void PickNext(int id) {
        List(id)->setFocus();
        // The Down key counts as a user's pick and makes the combo box emit activated, which
        // setCurrentIndex would not do. It moves on by one entry, so the expected values are one
        // above the starting ones.
        QTest::keyClick(List(id), Qt::Key_Down);
    }

private slots:
    // Called once before the first test, so that text widths do not depend on the fonts of the
    // machine.
    void initTestCase() { UseFixedFonts(); }

    void init() {
        // Assigning a fresh value drops what the previous test stored. The values below differ
        // from the defaults, so a lost setting shows up.
        m_settings = {};
        m_settings.disallowCopy = 1;
        m_settings.compatibility = 1;
        m_settings.specificFolder = "/docs/";
        m_services = {};
    }

    // The dialog works on m_settings and m_services, so it goes before init resets them for the
    // next test.
    void cleanup() { m_dialog.reset(); }

    void settingsOnlySaveStoresListsWithoutConverting() {
        m_settings.afterFinished = 1;
        Open(DialogMode::SettingsOnly);
        QCOMPARE(Control<QPushButton>(ctl::kOk)->text(), QStringLiteral("Save"));
        QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Scrivanto"));
        QVERIFY(m_dialog->windowFlags() & Qt::WindowStaysOnTopHint);
        // The default button has the focus at the start, so Return saves without any Tab.
        QCOMPARE(QApplication::focusWidget(), Control(ctl::kOk));
        PickNext(ctl::kAfterFinished);
        QTest::keyClick(Control(ctl::kOk), Qt::Key_Return);
        QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
        QVERIFY(!m_converted);
        // Started at 1 and picked one further; the level was not touched and keeps its 1.
        QCOMPARE(m_settings.afterFinished, 2);
        QCOMPARE(m_settings.compatibility, 1);
    }

    void tabVisitsTheControlsInTemplateOrder() {
        m_settings.saveAs = 1;  // Open Folder enabled
        Open(DialogMode::SettingsOnly);
        // Focus starts on OK, so the first Tab lands on Cancel, and the last one wraps round to
        // OK. A disabled Open Folder would be skipped and break the order.
        const int order[] = {ctl::kCancel,     ctl::kEditProperties, ctl::kEditSecurity,
                             ctl::kSaveAs,     ctl::kAfterFinished,  ctl::kCompatibility,
                             ctl::kOpenFolder, ctl::kOptimization,   ctl::kHelp,
                             ctl::kOk};
        for (const int id : order) {
            // The key goes to whichever control has the focus now, so one wrong stop shifts the
            // rest.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), ControlName(id));
        }
    }

    void jobModeHidesThenConvertsWithTheChosenVariant() {
        m_settings.useOpenPassword = 1;
        Open(DialogMode::Job);
        QCOMPARE(Control<QPushButton>(ctl::kOk)->text(), QStringLiteral("Create PDF"));
        Click(ctl::kOk);
        // Fails as well when nothing was converted, because an empty optional equals no variant.
        QCOMPARE(m_converted, SecurityVariant::OpenPassword);
        QVERIFY(!m_visibleDuringConversion);
        QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    }

    // An index outside its list opens on the first entry, which OK stores.
    void outOfRangeListsShowAndStoreTheirFirstEntry() {
        m_settings.preset = 9;
        m_settings.saveAs = -1;
        m_settings.afterFinished = 3;
        m_settings.compatibility = 7;
        Open(DialogMode::SettingsOnly);
        for (const int id :
             {ctl::kOptimization, ctl::kSaveAs, ctl::kAfterFinished, ctl::kCompatibility})
            QCOMPARE(List(id)->currentIndex(), 0);
        // The description follows the entry shown, not the stored 9.
        QCOMPARE(Label(ctl::kDescription), QString::fromStdString(OptimizationDescription(0)));
        Click(ctl::kOk);
        QCOMPARE(m_settings.preset, 0);
        QCOMPARE(m_settings.saveAs, 0);
        QCOMPARE(m_settings.afterFinished, 0);
        QCOMPARE(m_settings.compatibility, 0);
    }

    // The task bar and the window switcher show the program's own icon,
    // built into the program, so no icon theme is needed.
    void windowCarriesTheProgramIcon() {
        Open(DialogMode::SettingsOnly);
        const QIcon icon = m_dialog->windowIcon();
        // Both sizes have to be in the icon itself; a scaled pixmap alone would not show up in
        // availableSizes.
        QVERIFY(icon.availableSizes().contains(QSize(16, 16)));
        QVERIFY(icon.availableSizes().contains(QSize(32, 32)));
        QVERIFY(!icon.pixmap(32).isNull());
    }

    void listsShowTheirItemsInOrder() {
        Open(DialogMode::SettingsOnly);
        QCOMPARE(List(ctl::kSaveAs)->itemText(1), QStringLiteral("Specific Folder"));
        QCOMPARE(List(ctl::kAfterFinished)->itemText(2), QStringLiteral("DoNothing"));
        // The level is at index 1 from init, which is the entry for 1.4.
        QCOMPARE(List(ctl::kCompatibility)->currentText(), QStringLiteral("1.4"));
        QCOMPARE(List(ctl::kOptimization)->count(), 5);
        QCOMPARE(List(ctl::kOptimization)->itemText(4), QStringLiteral("Prepress"));
    }

    void cancelKeepsListChangesButNotAfterFinished() {
        Open(DialogMode::SettingsOnly);
        PickNext(ctl::kOptimization);
        // The preset is stored at the pick, before any button is pressed.
        QCOMPARE(m_settings.preset, 1);
        QCOMPARE(Label(ctl::kDescription), QStringLiteral("Smallest file, low-resolution output."));
        PickNext(ctl::kCompatibility);
        PickNext(ctl::kAfterFinished);
        Click(ctl::kCancel);
        QCOMPARE(m_dialog->result(), int(QDialog::Rejected));
        QCOMPARE(m_settings.preset, 1);
        QCOMPARE(m_settings.compatibility, 2);
        // After-finished is taken over by OK alone, so the cancelled pick from 0 to 1 is lost,
        // while the level keeps its step from 1 to 2.
        QCOMPARE(m_settings.afterFinished, 0);
    }

    void specificFolderCancelledReturnsToAsk() {
        Open(DialogMode::SettingsOnly);
        // No folderAnswer is set, so the fake chooser answers as if the user had cancelled.
        PickNext(ctl::kSaveAs);
        QCOMPARE(m_services.foldersAskedFrom, Strings{"/docs/"});
        QCOMPARE(List(ctl::kSaveAs)->currentIndex(), 0);
        QCOMPARE(m_settings.saveAs, 0);
        QCOMPARE(Control<QLabel>(ctl::kFolderLabel)->text(),
                 QStringLiteral("Please select a specific folder."));
        QVERIFY(!Control(ctl::kOpenFolder)->isEnabled());
    }

    void specificFolderChosenShowsItAndOpensIt() {
        // Has to be a folder that exists, since the button looks for it before opening.
        // QDir::tempPath has no slash at its end, so the added one can be seen.
        const std::string folder = QDir::tempPath().toStdString();
        m_services.folderAnswer = folder;
        Open(DialogMode::SettingsOnly);
        PickNext(ctl::kSaveAs);
        QCOMPARE(m_settings.saveAs, 1);
        QCOMPARE(m_settings.specificFolder, folder + "/");
        QCOMPARE(Control<QLabel>(ctl::kFolderLabel)->text(), QString::fromStdString(folder + "/"));
        QVERIFY(Control(ctl::kOpenFolder)->isEnabled());
        Click(ctl::kOpenFolder);
        QCOMPARE(m_services.opened, Strings{folder + "/"});
    }

    void specificFolderWithoutPathOpensNothing() {
        m_settings.saveAs = 1;
        m_settings.specificFolder.clear();
        Open(DialogMode::SettingsOnly);
        // The button follows the "Specific Folder" entry and not the path, so it can be clicked
        // with nothing stored.
        QVERIFY(Control(ctl::kOpenFolder)->isEnabled());
        QCOMPARE(Control<QLabel>(ctl::kFolderLabel)->text(), QString());
        Click(ctl::kOpenFolder);
        QVERIFY(m_services.opened.empty());
        QVERIFY(m_services.errors.empty());
    }

    void specificFolderThatNoLongerExistsSaysSo() {
        m_settings.saveAs = 1;
        m_settings.specificFolder = "/no/such/folder/";
        Open(DialogMode::SettingsOnly);
        Click(ctl::kOpenFolder);
        // The missing folder is reported and not handed to the desktop.
        QVERIFY(m_services.opened.empty());
        QCOMPARE(m_services.errors, Strings{"The folder\n/no/such/folder/\nno longer exists."});
    }

    void summariesAtStartFollowTheAlwaysFlags() {
        m_settings.keywords = "k";
        m_settings.keepProperties = 1;
        // A password is set but its keep flag is 0, so the security summary must stay empty, while
        // the properties are kept and shown.
        m_settings.useOwnerPassword = 1;
        m_settings.keepPermissions = 0;
        Open(DialogMode::SettingsOnly);
        QCOMPARE(Label(ctl::kPropertiesSummary), QStringLiteral("Keywords;"));
        QCOMPARE(Label(ctl::kSecuritySummary), QString());
    }

    void propertiesOkRebuildsTheSummaryCancelLeavesIt() {
        Open(DialogMode::SettingsOnly);
        // Arranged before the click, because Click does not return until the sub-dialog has
        // closed.
        WhenModalOpens([](QWidget* properties) {
            QTest::keyClicks(FindControl<QLineEdit>(*properties, ctl::kTitle),
                             QStringLiteral("Plan"));
            QTest::mouseClick(FindControl<QWidget>(*properties, ctl::kOk), Qt::LeftButton);
        });
        Click(ctl::kEditProperties);
        QCOMPARE(m_settings.title, "Plan");
        QCOMPARE(Label(ctl::kPropertiesSummary), QStringLiteral("Title;"));

        WhenModalOpens([](QWidget* properties) {
            // Clear All empties the fields of the sub-dialog, and Cancel must then throw that
            // away: the title is still "Plan" below.
            QTest::mouseClick(FindControl<QWidget>(*properties, ctl::kClearAll), Qt::LeftButton);
            QTest::mouseClick(FindControl<QWidget>(*properties, ctl::kCancel), Qt::LeftButton);
        });
        Click(ctl::kEditProperties);
        QCOMPARE(m_settings.title, "Plan");
        QCOMPARE(Label(ctl::kPropertiesSummary), QStringLiteral("Title;"));
    }

    void securityBoxThenCancelResetsTheFlag() {
        Open(DialogMode::Job);
        WhenModalOpens([](QWidget* security) {
            // Ticks the box without typing a password, then leaves with Cancel.
            QTest::mouseClick(FindControl<QWidget>(*security, ctl::kOpenRequired), Qt::LeftButton);
            QTest::mouseClick(FindControl<QWidget>(*security, ctl::kCancel), Qt::LeftButton);
        });
        Click(ctl::kEditSecurity);
        QCOMPARE(m_settings.useOpenPassword, 0);
        QCOMPARE(Label(ctl::kSecuritySummary), QString());
        // Converting afterwards shows that no trace of the ticked box reaches the job.
        Click(ctl::kOk);
        QCOMPARE(m_converted, SecurityVariant::Plain);
    }

    void securityOkRebuildsTheSummary() {
        Open(DialogMode::SettingsOnly);
        WhenModalOpens([](QWidget* security) {
            QTest::mouseClick(FindControl<QWidget>(*security, ctl::kOwnerRequired), Qt::LeftButton);
            QTest::keyClicks(FindControl<QLineEdit>(*security, ctl::kOwnerPassword),
                             QStringLiteral("o"));
            // The password is typed twice, and both fields have to match for OK to close the
            // sub-dialog.
            QTest::keyClicks(FindControl<QLineEdit>(*security, ctl::kOwnerPasswordRepeat),
                             QStringLiteral("o"));
            QTest::mouseClick(FindControl<QWidget>(*security, ctl::kOk), Qt::LeftButton);
        });
        Click(ctl::kEditSecurity);
        QCOMPARE(Label(ctl::kSecuritySummary),
                 QStringLiteral("Owner Password; Disallow User Set;"));
    }

    void helpFaceAndMenuOpenTheThreeAddresses() {
        Open(DialogMode::SettingsOnly);
        auto* help = Control<CCoolBtn>(ctl::kHelp);
        // A point near the left edge is on the face, which opens the online help without the menu.
        QTest::mouseClick(help, Qt::LeftButton, {}, QPoint(5, 5));
        QTRY_COMPARE(m_services.opened.size(), 1u);
        // Item 0 is the online help that the face has just opened, so the menu supplies the other
        // two.
        for (const int item : {1, 2}) {
            // Queued before the click on the arrow, because that click blocks while the menu is
            // open. The delay gives the menu time to appear, and the timer then picks the item
            // from inside the menu's own event loop.
            QTimer::singleShot(50, this, [help, item] {
                QMenu& menu = help->popupMenu();
                QTest::mouseClick(&menu, Qt::LeftButton, {},
                                  menu.actionGeometry(menu.actions().at(item)).center());
            });
            // Four pixels from the right edge lies in the arrow part, so the menu opens instead of
            // the face being clicked.
            QTest::mouseClick(help, Qt::LeftButton, {}, QPoint(help->width() - 4, 5));
        }
        QCOMPARE(m_services.opened,
                 (Strings{"http://www.tavrol.example/help-scrivanto.html?from=Scrivanto",
                          "mailto:support@tavrol.example",
                          "http://www.tavrol.example/scrivanto.html?from=Scrivanto"}));
    }

    void escapeCancels() {
        Open(DialogMode::Job);
        // Sent to the dialog itself and not to a control; QDialog turns Escape into a reject.
        QTest::keyClick(m_dialog.get(), Qt::Key_Escape);
        QCOMPARE(m_dialog->result(), int(QDialog::Rejected));
        QVERIFY(!m_converted);
    }

    void backgroundIsWhite() {
        Open(DialogMode::SettingsOnly);
        const QImage image = Grab(*m_dialog);
        // Two spots clear of the controls are compared, one in the top left corner and one at the
        // middle of the bottom edge.
        QCOMPARE(image.pixel(2, 2), QColor(Qt::white).rgb());
        QCOMPARE(image.pixel(image.width() / 2, image.height() - 3), QColor(Qt::white).rgb());
    }
};

QTEST_MAIN(MainDialogTest)
#include "main_dialog_test.moc"
