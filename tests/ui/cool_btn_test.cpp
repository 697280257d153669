// SPDX-License-Identifier: AGPL-3.0-or-later
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <vector>

#include "qt_test_support.h"
#include "ui/command_target.h"
#include "ui/menu_button_rules.h"
#include "ui/qt/cool_btn.h"

namespace {

// Drives a real split button with simulated mouse and keyboard input and checks both the commands
// it sends and the pixels it draws. One window and one button, made in initTestCase, serve all the
// tests, and CommandRecorder collects what the button sends. A test must therefore leave the
// button released, enabled and with no command still on its way. Face commands are posted and
// arrive only when events are processed, while menu commands are there as soon as the menu closes.
constexpr int kButtonId = 1014;

struct CommandRecorder : CommandTarget {
    std::vector<int> commands;
    void OnCommand(int commandId) override { commands.push_back(commandId); }
};

QRgb At(const QImage& image, int x, int y) {
    return image.pixel(x, y);
}
QRgb Black() {
    return QColor(Qt::black).rgb();
}

}  // namespace

class CoolBtnTest : public QObject {
    Q_OBJECT

    QWidget m_window;
    // Owned by m_window, its Qt parent, so nothing here deletes it.
    CCoolBtn* m_button = nullptr;
    CommandRecorder m_target;

    QPoint FacePoint() const { return {10, m_button->height() / 2}; }
    // The first of the last kArrowHitWidth columns, so a click here also tests the edge of the
    // arrow's zone.
    QPoint ArrowPoint() const {
        return {m_button->width() - MenuButtonState::kArrowHitWidth, m_button->height() / 2};
    }
    QRgb Color(QPalette::ColorGroup group, QPalette::ColorRole role) const {
        return m_button->palette().color(group, role).rgb();
    }
    QRgb Text() const { return Color(QPalette::Active, QPalette::WindowText); }
    QRgb Face() const { return Color(QPalette::Active, QPalette::Button); }

    // The 7 x 4 arrow has its tip at (tipX, tipY); around it is button face.
    void VerifyArrow(const QImage& image, int tipX, int tipY, QRgb color) {
        for (int row = -1; row <= 4; ++row) {
            const int y = tipY - row;
            for (int x = tipX - 4; x <= tipX + 4; ++x) {
                // Rows count upwards from the tip and are 2 * row + 1 pixels wide: 1, 3, 5, 7. Row
                // -1, row 4 and the columns 4 pixels to either side must be plain face, which
                // catches an arrow that is too large or shifted.
                const bool inArrow = row >= 0 && row <= 3 && std::abs(x - tipX) <= row;
                QCOMPARE(At(image, x, y), inArrow ? color : Face());
            }
        }
    }

private slots:
    void initTestCase() {
        UseFixedFonts();
        m_window.resize(200, 80);
        m_button = new CCoolBtn(QStringLiteral("Help"), kButtonId, &m_window);
        m_button->setGeometry(10, 10, 81, 23);
        m_button->m_commandTarget = &m_target;
        for (const auto& [id, text] :
             {std::pair{200, "Online Help"}, {201, "Email Support"}, {202, "Check for Update"}}) {
            QVERIFY(m_button->AddMenuItem(id, QString::fromLatin1(text)));
        }
        QVERIFY(ShowActive(m_window));
    }

    // Qt Test calls this before each test, so commands of an earlier one do not count.
    void init() { m_target.commands.clear(); }

    void faceClickPostsExactlyOneCommand() {
        QTest::mouseClick(m_button, Qt::LeftButton, {}, FacePoint());
        QVERIFY(m_target.commands.empty());  // posted, not sent
        QTRY_COMPARE(m_target.commands, std::vector<int>{kButtonId});
        // Gives a second posted command time to arrive before the count is checked.
        QTest::qWait(20);
        QCOMPARE(m_target.commands.size(), 1u);
    }

    void pressDraggedOffSendsNothing() {
        QTest::mousePress(m_button, Qt::LeftButton, {}, FacePoint());
        QVERIFY(m_button->state().facePressed());
        QTest::mouseMove(m_button, QPoint(m_button->width() + 20, 5));
        QVERIFY(!m_button->state().facePressed());
        QTest::mouseMove(m_button, FacePoint());  // coming back does not restore it
        QTest::mouseRelease(m_button, Qt::LeftButton, {}, FacePoint());
        QTest::qWait(20);
        QVERIFY(m_target.commands.empty());
    }

    void pressedFaceShiftsCaptionAndArrowInBlackFrame() {
        // Takes the focus off the button, where an earlier click may have left it, so the idle
        // picture shows it unfocused.
        m_window.setFocus();
        const QImage idle = Grab(*m_button);
        const int w = m_button->width();
        const int h = m_button->height();
        // Left column of the separator: 63 for the 81-pixel button. The idle arrow's tip is then
        // at (71, 11) and the pressed one's at (72, 12).
        const int s = w - 18;
        VerifyArrow(idle, s + 8, (2 + h - 2) / 2, Text());

        QTest::mousePress(m_button, Qt::LeftButton, {}, FacePoint());
        const QImage pressed = Grab(*m_button);
        // Releasing over the face completes a click. Its command is awaited at once, before any
        // pixel check can end the test, so it cannot reach the next one.
        QTest::mouseRelease(m_button, Qt::LeftButton, {}, FacePoint());
        QTRY_COMPARE(m_target.commands.size(), 1u);

        VerifyArrow(pressed, s + 9, (2 + h - 2) / 2 + 1, Text());
        for (const QPoint corner : {QPoint(0, 0), QPoint(w - 1, h - 1), QPoint(w / 2, 0)}) {
            QCOMPARE(At(pressed, corner.x(), corner.y()), Black());
        }
        QVERIFY(At(idle, 0, 0) != Black());
        // The caption inside the focus frame moved one pixel right and down.
        bool captionSeen = false;
        for (int y = 6; y < h - 6; ++y) {
            for (int x = 7; x < w - 22; ++x) {
                QCOMPARE(At(pressed, x + 1, y + 1), At(idle, x, y));
                // Two blank faces would also match when shifted, so at least one caption pixel
                // must differ from the face.
                captionSeen = captionSeen || At(idle, x, y) != Face();
            }
        }
        QVERIFY(captionSeen);
        // The separator stays put: shadow then highlight at W - 18 and W - 17.
        QCOMPARE(At(pressed, s, h / 2), Color(QPalette::Active, QPalette::Dark));
        QCOMPARE(At(pressed, s + 1, h / 2), Color(QPalette::Active, QPalette::Light));
    }

    void arrowOpensMenuBelowWithSunkenEdgeAndSendsTheItem() {
        const QRgb shadow = Color(QPalette::Active, QPalette::Dark);
        const QRgb highlight = Color(QPalette::Active, QPalette::Light);
        const int w = m_button->width();
        const int h = m_button->height();
        QMenu& menu = m_button->popupMenu();
        // Seen while the menu shows; checked once it has closed again.
        QImage open;
        QPoint menuPos;
        bool openFlag = false;
        // Must be set before the click below, which returns only when the menu has closed. The
        // timer fires while the menu is open, takes its readings and closes it by choosing the
        // second item.
        QTimer::singleShot(50, this, [&] {
            open = Grab(*m_button);
            menuPos = menu.isVisible() ? menu.pos() : QPoint(-1, -1);
            openFlag = m_button->state().menuOpen();
            QAction* email = menu.actions().at(1);
            QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(email).center());
        });
        QTest::mouseClick(m_button, Qt::LeftButton, {}, ArrowPoint());
        // Compared without waiting: unlike a face click, a menu choice has already been delivered
        // here.
        QCOMPARE(m_target.commands, std::vector<int>{201});
        QVERIFY(openFlag);
        QCOMPARE(menuPos, m_button->mapToGlobal(QPoint(0, h)));
        QCOMPARE(At(open, w - 19, 1), shadow);        // top-left of the edge
        QCOMPARE(At(open, w - 19, h - 3), shadow);    // its left side
        QCOMPARE(At(open, w - 2, h - 2), highlight);  // bottom-right
        QCOMPARE(At(open, w - 10, h - 2), highlight);
        QVERIFY(!m_button->state().menuOpen());
        QVERIFY(At(Grab(*m_button), w - 19, 1) != shadow);  // raised again
        QTest::qWait(20);
        QCOMPARE(m_target.commands, std::vector<int>{201});  // no face command
    }

    void dismissedMenuSendsNothing() {
        QTimer::singleShot(50, this,
                           [this] { QTest::keyClick(&m_button->popupMenu(), Qt::Key_Escape); });
        QTest::mouseClick(m_button, Qt::LeftButton, {}, ArrowPoint());
        QTest::qWait(20);
        QVERIFY(m_target.commands.empty());
        QVERIFY(!m_button->state().menuOpen());
    }

    void spaceOnTheFocusedButtonIsAFaceClick() {
        m_button->setFocus();
        QTest::keyClick(m_button, Qt::Key_Space);
        QTRY_COMPARE(m_target.commands, std::vector<int>{kButtonId});
        QVERIFY(!m_button->state().facePressed());
    }

    void disabledButtonIsEngravedAndGrey() {
        m_button->setEnabled(false);
        const QImage image = Grab(*m_button);
        // Enabled again before the first check, since a failing check returns from the function at
        // once.
        m_button->setEnabled(true);
        const QRgb grey = Color(QPalette::Disabled, QPalette::Text);
        const QRgb engraving = Color(QPalette::Active, QPalette::Base);
        const int h = m_button->height();
        // VerifyArrow also wants plain face around the grey arrow, so the engraving looked for
        // below belongs to the caption.
        VerifyArrow(image, m_button->width() - 18 + 8, (2 + h - 2) / 2, grey);
        bool greySeen = false;
        bool engravingSeen = false;
        // Ends at column 60, short of the separator at 63, so only the caption area can supply the
        // two colours.
        for (int y = 4; y < h - 4; ++y) {
            for (int x = 6; x < m_button->width() - 20; ++x) {
                greySeen = greySeen || At(image, x, y) == grey;
                engravingSeen = engravingSeen || At(image, x, y) == engraving;
            }
        }
        QVERIFY(greySeen);
        QVERIFY(engravingSeen);
        QVERIFY(At(image, 0, 0) != Black());
    }
};

// Creates the QApplication before the test object, which m_window needs as a widget member.
QTEST_MAIN(CoolBtnTest)
#include "cool_btn_test.moc"
