// SPDX-License-Identifier: GPL-3.0-or-later
#include <qpa/qplatformscreen.h>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <cmath>
#include <memory>

#include "platform/application/screenfit.h"
#include "tests/support/screenoracle.h"

// Run on the default offscreen screen, on a small screen at a scale factor of 1.5, and on two
// screens side by side (the CMake registrations give the screens).
class ScreenFitTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> window_;

    static QScreen* Primary() { return QGuiApplication::primaryScreen(); }

    // A window of the size at the place, kept on the screen, shown.
    QWidget& ShowWindow(QPoint place, QSize size,
                        platform::WindowPlace how = platform::WindowPlace::AsPlaced) {
        // Destroys the window of an earlier call, so a reference returned by that call must not be
        // used any more.
        window_ = std::make_unique<QWidget>();
        window_->resize(size);
        window_->move(place);
        // Called after the size and place are set and before the window is shown, so that the
        // fitting covers its first appearance.
        platform::KeepOnScreen(window_.get(), how);
        window_->show();
        // The tests compare frame geometry, which can be relied on only once the window system has
        // shown the window.
        if (!QTest::qWaitForWindowExposed(window_.get())) {
            qFatal("the window was not shown");
        }
        return *window_;
    }

  private slots:
    // Qt Test calls this after each test, so that no window lives on into the next test or past
    // the application.
    void cleanup() { window_.reset(); }

    // Each axis is fitted on its own: a frame past the far edge moves back until it ends there,
    // and one past the near edge, or too large for the area, starts at the near edge.
    void theLeastMoveIntoTheArea_data() {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("topLeft");
        const QRect screen(0, 0, 800, 600);
        QTest::newRow("fits") << QRect(10, 20, 100, 50) << screen << QPoint(10, 20);
        QTest::newRow("touches the corner")
            << QRect(700, 550, 100, 50) << screen << QPoint(700, 550);
        // The frame would end at 750 + 100 = 850, 50 past the area, so it moves from 750 to 700
        // and keeps its height on the screen.
        QTest::newRow("past the right") << QRect(750, 20, 100, 50) << screen << QPoint(700, 20);
        QTest::newRow("past the bottom") << QRect(10, 580, 100, 50) << screen << QPoint(10, 550);
        QTest::newRow("past the left and top") << QRect(-20, -5, 100, 50) << screen << QPoint(0, 0);
        QTest::newRow("past right and bottom")
            << QRect(790, 590, 100, 50) << screen << QPoint(700, 550);
        // 900 does not fit in 800, so the left edge wins and the right side stays cut off.
        QTest::newRow("wider than the area") << QRect(300, 20, 900, 50) << screen << QPoint(0, 20);
        QTest::newRow("as wide as the area") << QRect(300, 20, 800, 50) << screen << QPoint(0, 20);
        // Both rules at once: across, 800 - 100 = 700; down, 700 does not fit in 600, so the top
        // goes to 0.
        QTest::newRow("taller than the area, past the right")
            << QRect(750, 20, 100, 700) << screen << QPoint(700, 0);
        // A work area that does not start at the origin: a panel at the top, a second screen.
        QTest::newRow("below a panel")
            << QRect(10, 5, 100, 50) << QRect(0, 30, 800, 570) << QPoint(10, 30);
        // The area ends at 1280 + 1024 = 2304, so a frame 200 wide may start at 2304 - 200 = 2104
        // at the latest.
        QTest::newRow("second screen")
            << QRect(2200, 100, 200, 50) << QRect(1280, 0, 1024, 768) << QPoint(2104, 100);
    }
    void theLeastMoveIntoTheArea() {
        QFETCH(QRect, frame);
        QFETCH(QRect, available);
        QFETCH(QPoint, topLeft);
        QCOMPARE(platform::FittedTopLeft(frame, available), topLeft);
    }

    void theAvailableDesktopIsTheLargestThatLiesWithinTheScreensPixels() {
        for (QScreen* screen : QGuiApplication::screens()) {
            const QRect desktop = platform::AvailableDesktop(*screen);
            QVERIFY2(LiesOnScreen(desktop, *screen), qPrintable(Describe(desktop, *screen)));
            // Growing the area by one on any single side must leave the screen, which proves it
            // the largest. This matters at a scale factor of 1.5: 1000 pixels make 666.67 units,
            // so 666 fit and 667 would need 1000.5 pixels.
            for (const QMargins grown : {QMargins(1, 0, 0, 0), QMargins(0, 1, 0, 0),
                                         QMargins(0, 0, 1, 0), QMargins(0, 0, 0, 1)}) {
                QVERIFY2(!LiesOnScreen(desktop.marginsAdded(grown), *screen),
                         qPrintable(Describe(desktop.marginsAdded(grown), *screen)));
            }
        }
    }

    void aWindowThatFitsKeepsItsPlace() {
        const QRect desktop = platform::AvailableDesktop(*Primary());
        const QPoint place = desktop.topLeft() + QPoint(40, 30);
        QWidget& window = ShowWindow(place, {200, 100});
        QCOMPARE(window.frameGeometry().topLeft(), place);
    }

    void aWindowPastTheEdgeMovesTheLeastWithItsFrame() {
        const QRect desktop = platform::AvailableDesktop(*Primary());
        // right() is the last column inside the area, so a window 200 wide that starts 50 before
        // it reaches 149 columns past it, even without its frame.
        QWidget& window = ShowWindow({desktop.right() - 50, desktop.top() + 30}, {200, 100});
        const QRect frame = window.frameGeometry();
        // Without a frame the test could not tell fitting the frame from fitting the contents
        // alone.
        QVERIFY2(frame != window.geometry(), "the platform gives windows a frame");
        QVERIFY2(LiesOnScreen(frame, *Primary()), qPrintable(Describe(frame, *Primary())));
        // Ending exactly on the last column shows that the window moved no further than it had to;
        // the top, which already fitted, must not change.
        QCOMPARE(frame.right(), desktop.right());
        QCOMPARE(frame.top(), desktop.top() + 30);
    }

    void aWindowLargerThanTheScreenHasItsTopLeftOnIt() {
        const QRect desktop = platform::AvailableDesktop(*Primary());
        // Larger by 100 both ways, so neither axis can fit and both fall back to the near edge.
        QWidget& window = ShowWindow(desktop.center(), desktop.size() + QSize(100, 100));
        QCOMPARE(window.frameGeometry().topLeft(), desktop.topLeft());
    }

    void aWindowThatGrowsPastTheEdgeMovesBack() {
        const QRect desktop = platform::AvailableDesktop(*Primary());
        // The contents end at right - 250 + 199 = right - 51, which leaves 50 columns for the
        // frame, so the window is not moved at first.
        const QPoint place(desktop.right() - 250, desktop.top() + 30);
        QWidget& window = ShowWindow(place, {200, 100});
        QCOMPARE(window.frameGeometry().topLeft(), place);
        // At 400 wide the contents would end 149 columns past the edge; the fitting therefore has
        // to act on a resize after the window is shown too.
        window.resize(400, 120);
        const QRect frame = window.frameGeometry();
        QVERIFY2(LiesOnScreen(frame, *Primary()), qPrintable(Describe(frame, *Primary())));
        QCOMPARE(frame.right(), desktop.right());
        QCOMPARE(frame.top(), place.y());
    }

    void aWindowMovedAfterItIsShownStaysWhereItWasMoved() {
        const QRect desktop = platform::AvailableDesktop(*Primary());
        QWidget& window = ShowWindow(desktop.topLeft() + QPoint(10, 10), {200, 100});
        const QPoint moved(desktop.right() - 50, desktop.top() + 10);
        // The same place would be corrected before showing, but a move made afterwards is left
        // alone, even past the edge.
        window.move(moved);
        QCOMPARE(window.frameGeometry().topLeft(), moved);
    }

    void aCentredWindowIsInTheMiddleOfItsScreen() {
        // The place given is of no account here, as centring replaces it.
        QWidget& window = ShowWindow({0, 0}, {300, 100}, platform::WindowPlace::CentredOnScreen);
        const QPoint centre = platform::AvailableDesktop(*window.screen()).center();
        QVERIFY((window.frameGeometry().center() - centre).manhattanLength() <= 2);
    }

    void aWindowGoesOnTheScreenItsPlaceIsOn() {
        const QList<QScreen*> screens = QGuiApplication::screens();
        if (screens.size() < 2) {
            QSKIP("one screen; the registration with two screens runs this");
        }
        // Past the second screen's right edge, and overlapping the first screen's right edge.
        const QRect second = platform::AvailableDesktop(*screens[1]);
        // Only the top left corner decides the screen, and the window is then fitted into that
        // screen's area.
        QWidget& window = ShowWindow({second.right() - 50, second.top() + 40}, {200, 100});
        QCOMPARE(window.screen(), screens[1]);
        QCOMPARE(window.frameGeometry().right(), second.right());
        const QRect first = platform::AvailableDesktop(*screens[0]);
        // This destroys the first window. The new one starts 50 before the first screen's right
        // edge, so where the screens adjoin most of it lies on the second, yet it has to go back
        // to the first.
        QWidget& straddling = ShowWindow({first.right() - 50, first.top() + 40}, {200, 100});
        QCOMPARE(straddling.frameGeometry().right(), first.right());
        QCOMPARE(straddling.screen(), screens[0]);
    }
};

// Creates the QApplication before the tests run; without it there would be no screens to ask for.
QTEST_MAIN(ScreenFitTest)

#include "screenfit_test.moc"
