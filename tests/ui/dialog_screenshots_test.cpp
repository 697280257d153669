// SPDX-License-Identifier: AGPL-3.0-or-later
#include <QDir>
#include <QTest>

#include "fake_dialog_services.h"
#include "qt_test_support.h"
#include "ui/qt/dialog_pdf_properties.h"
#include "ui/qt/dialog_pdf_security.h"
#include "ui/qt/group_frame.h"
#include "ui/qt/progress_window.h"
#include "ui/qt/scrivanto_dlg.h"

// Writes a picture of each dialog into the build tree, at the scale the
// test runs with (QT_SCALE_FACTOR), and checks that the laid-out controls
// stay inside their dialog without covering one another.
class DialogScreenshotsTest : public QObject {
    Q_OBJECT

    ConversionSettings m_settings;
    FakeDialogServices m_services;

    // The dialog must be shown before it is grabbed, so that its layout is final. A failed check
    // leaves this function at once and skips the steps after it.
    void Shoot(QDialog& dialog, const QString& name) {
        QVERIFY(ShowActive(dialog));
        // Without the variable the expected scale is 1.
        const qreal scale = qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble();
        const QPixmap picture = dialog.grab();
        QCOMPARE(picture.devicePixelRatio(), scale);
        // The picture is measured in device pixels, the dialog in logical ones: 400 x 300 at scale
        // 1.5 must give 600 x 450.
        QCOMPARE(picture.size(), dialog.size() * scale);
        QVERIFY(QDir().mkpath(SCRIVANTO_SCREENSHOT_DIR));
        const QString path = QStringLiteral("%1/%2@%3x.png")
                                 .arg(QStringLiteral(SCRIVANTO_SCREENSHOT_DIR), name)
                                 .arg(scale);
        QVERIFY(picture.save(path));
        // Comes after saving, so a layout failure still leaves a picture to look at.
        VerifyLayout(dialog);
    }

    static void VerifyLayout(const QDialog& dialog) {
        QList<QWidget*> controls;
        // Only direct children have a geometry in the dialog's own coordinates; deeper ones are
        // placed relative to their parent and could not be compared here.
        for (QWidget* child : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!child->isVisible()) continue;
            QVERIFY2(dialog.rect().contains(child->geometry()), qPrintable(child->objectName()));
            // A group frame surrounds other controls and would overlap them by design, so it is
            // only checked to lie inside the dialog.
            if (!qobject_cast<GroupFrame*>(child)) controls.append(child);
        }
        for (qsizetype i = 0; i < controls.size(); ++i) {
            // Starting after i compares each pair once and no control with itself. Controls that
            // merely touch have an empty intersection and pass.
            for (qsizetype j = i + 1; j < controls.size(); ++j) {
                const QRect overlap = controls[i]->geometry() & controls[j]->geometry();
                QVERIFY2(overlap.isEmpty(),
                         qPrintable(controls[i]->objectName() + " / " + controls[j]->objectName()));
            }
        }
    }

private slots:
    void initTestCase() {
        UseFixedFonts();
        // Filled-in values make the pictures show text and ticked options instead of empty fields.
        m_settings.preset = 2;
        m_settings.saveAs = 1;
        m_settings.specificFolder = "/home/user/Documents/PDF/";
        m_settings.compatibility = 1;
        m_settings.title = "Quarterly Report";
        m_settings.author = "Finance";
        m_settings.keywords = "quarter, report";
        m_settings.keepProperties = 1;
        m_settings.useOpenPassword = 1;
        m_settings.openPassword = "open";
        m_settings.useOwnerPassword = 1;
        m_settings.ownerPassword = "owner";
        m_settings.disallowCopy = 1;
        m_settings.allowScreenReaders = 1;
        m_settings.keepPermissions = 1;
    }

    void mainDialog() {
        CScrivantoDlg dialog(m_settings, m_services, DialogMode::Job, [](SecurityVariant) {});
        Shoot(dialog, QStringLiteral("main-dialog"));
    }

    void documentProperties() {
        CDialogPDFProperties dialog(m_settings);
        Shoot(dialog, QStringLiteral("document-properties"));
    }

    void pdfSecurity() {
        CDialogPDFSecurity dialog(m_settings, m_services);
        Shoot(dialog, QStringLiteral("pdf-security"));
    }

    void progressWindow() {
        const ProgressRules rules("Quarterly Report", 40, ProgressRules::Clock::now());
        // The picture needs no answer to Cancel.
        struct IgnoredCommands : CommandTarget {
            void OnCommand(int) override {}
        } commands;
        // Declared after commands, so the window is destroyed before the target it was given.
        ProgressWindow window(commands);
        window.SetText(ctl::kProgressTitle, rules.TitleText());
        window.SetText(ctl::kProgressPages, rules.PagesText(12));
        Shoot(window, QStringLiteral("progress-window"));
    }
};

QTEST_MAIN(DialogScreenshotsTest)
#include "dialog_screenshots_test.moc"
