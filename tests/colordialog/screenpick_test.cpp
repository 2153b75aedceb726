// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include <memory>

#include "platform/colordialog/colordialogwindow.h"
#include "platform/colordialog/swatchgrid.h"
#include "tests/colordialog/fakescreenpicker.h"

using screenpick::Availability;
using State = screenpick::Availability::State;
// Lets State be stored in a QVariant, which is how Qt Test carries the values of the "state"
// column from addColumn to QFETCH.
Q_DECLARE_METATYPE(State)

namespace {

// A dialog shown and active over a fake road, with pointers to the parts the tests read. The
// constructor cannot end a test itself, so it only notes what it got: a test checks Ready() before
// it touches a part. The dialog owns the picker and the widgets; the raw pointers here must not be
// used once the window is gone, nor picker once another road has been set.
struct Window {
    Window() : window(std::make_unique<ColorDialogWindow>()) {
        auto fake = std::make_unique<FakeScreenPicker>();
        // Taken before the move, which leaves fake null.
        picker = fake.get();
        window->SetScreenPicker(std::move(fake));
        window->setWindowModality(Qt::NonModal);
        window->show();
        window->activateWindow();
        shown = QTest::qWaitForWindowActive(window.get());
        button = window->findChild<QPushButton*>(QStringLiteral("pickScreenColorButton"));
        message = window->findChild<QLabel*>(QStringLiteral("screenPickMessage"));
        red = window->findChild<QSpinBox*>(QStringLiteral("redBox"));
        green = window->findChild<QSpinBox*>(QStringLiteral("greenBox"));
        blue = window->findChild<QSpinBox*>(QStringLiteral("blueBox"));
    }

    // findChild gives null when no child has the name and type, so a renamed or retyped part fails
    // here and not as a crash in Boxes() or a click.
    bool Ready() const { return shown && button && message && red && green && blue; }
    QColor Boxes() const { return QColor(red->value(), green->value(), blue->value()); }

    std::unique_ptr<ColorDialogWindow> window;
    FakeScreenPicker* picker = nullptr;
    bool shown = false;
    QPushButton* button = nullptr;
    QLabel* message = nullptr;
    QSpinBox* red = nullptr;
    QSpinBox* green = nullptr;
    QSpinBox* blue = nullptr;
};

}  // namespace

// The colour dialog's button that picks a colour from the screen, over a road the test drives:
// what the button says of the road, and what each ending of a pick does to the dialog.
class ScreenPickDialogTest : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test pairs this slot with the one of the same name without "_data" and runs that one once
    // for each row.
    void theButtonTellsWhetherTheScreenCanBePicked_data() {
        QTest::addColumn<State>("state");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("available") << State::Available << QString() << true;
        QTest::newRow("probing") << State::Probing << QString() << false;
        QTest::newRow("unavailable")
            << State::Unavailable << QStringLiteral("포털이 없습니다.") << false;
    }
    void theButtonTellsWhetherTheScreenCanBePicked() {
        QFETCH(State, state);
        QFETCH(QString, reason);
        QFETCH(bool, enabled);
        Window w;
        QVERIFY(w.Ready());
        // The fake starts out available, so this is the state that each row then changes.
        QVERIFY(w.button->isEnabled());
        const QString availableTip = w.button->toolTip();
        QVERIFY(!availableTip.isEmpty());
        // The fake stores the new state before it emits the signal, so a dialog that asks again in
        // its handler reads the new one. The checks follow without an event loop turn: the button
        // has to be up to date when this returns.
        w.picker->SetAvailability({state, reason});
        QCOMPARE(w.button->isEnabled(), enabled);
        QVERIFY(!w.button->toolTip().isEmpty());
        if (state == State::Unavailable) {
            QCOMPARE(w.button->toolTip(), reason);
        }
        // A click on a disabled button starts nothing.
        QTest::mouseClick(w.button, Qt::LeftButton);
        QCOMPARE(w.picker->record->starts, enabled ? 1 : 0);
    }

    void withoutARoadOfItsOwnThePlatformSaysWhy() {
        // The offscreen platform has no screen to pick from.
        ColorDialogWindow window;
        auto* button = window.findChild<QPushButton*>(QStringLiteral("pickScreenColorButton"));
        QVERIFY(button);
        QVERIFY(window.ScreenPicker());
        QCOMPARE(window.ScreenPicker()->CurrentAvailability().state, State::Unavailable);
        QVERIFY(!button->isEnabled());
        QCOMPARE(button->toolTip(), QStringLiteral("이 화면에서는 색을 고를 수 없습니다."));
    }

    void theButtonStartsOnePickOverTheDialog() {
        Window w;
        QVERIFY(w.Ready());
        QTest::mouseClick(w.button, Qt::LeftButton);
        QCOMPARE(w.picker->record->starts, 1);
        // startedOver is a QPointer, hence data() to compare it with the plain pointer.
        QCOMPARE(w.picker->record->startedOver.data(), w.window.get());
        // While it runs the button is disabled, and a second start does nothing.
        QVERIFY(!w.button->isEnabled());
        // Called directly because a click would stop at the disabled button: this reaches the
        // dialog's own check for a running pick.
        w.window->PickFromScreen();
        QCOMPARE(w.picker->record->starts, 1);
        // The fake stops picking before it emits Picked, so the dialog can already enable the
        // button while it handles the signal.
        w.picker->Pick(QColor(1, 2, 3));
        QVERIFY(w.button->isEnabled());
    }

    // basicMark is the index expected to be selected among the basic colours; -1 means that none
    // is, as for 18, 52, 86.
    void thePickedColourIsTheCurrentOneInTheBoxes_data() {
        QTest::addColumn<QColor>("picked");
        QTest::addColumn<int>("basicMark");
        QTest::newRow("a colour of no swatch") << QColor(18, 52, 86) << -1;
        QTest::newRow("a basic colour") << QColor(255, 128, 0) << 25;
        QTest::newRow("black") << QColor(0, 0, 0) << 40;
    }
    void thePickedColourIsTheCurrentOneInTheBoxes() {
        QFETCH(QColor, picked);
        QFETCH(int, basicMark);
        Window w;
        QVERIFY(w.Ready());
        // Differs from the picked colour of each row, so the pick is a real change. It is set
        // before the spy exists and is not counted by it.
        w.window->SetCurrentColor(QColor(200, 100, 50));
        QVERIFY(!w.window->IsCustomPartShown());
        QSignalSpy changed(w.window.get(), &ColorDialogWindow::CurrentColorChanged);
        QTest::mouseClick(w.button, Qt::LeftButton);
        w.picker->Pick(picked);
        QCOMPARE(w.window->CurrentColor(), picked);
        // The part with the boxes opens to show them.
        QVERIFY(w.window->IsCustomPartShown());
        QCOMPARE(w.Boxes(), picked);
        // Filling the three boxes with the new colour must not announce further changes: one pick,
        // one signal.
        QCOMPARE(changed.count(), 1);
        auto* basic = w.window->findChild<SwatchGrid*>(QStringLiteral("basicColors"));
        QCOMPARE(basic->SelectedIndex(), basicMark);
        QVERIFY(w.message->isHidden());
        // Qt takes the focus from a widget that is disabled, as the button is during a pick, so it
        // must have the focus again afterwards.
        QCOMPARE(QApplication::focusWidget(), w.button);
        QVERIFY(w.window->isVisible());
    }

    void aPickEndedWithoutAColourChangesNothing_data() {
        QTest::addColumn<QString>("message");
        QTest::newRow("given up") << QString();
        QTest::newRow("refused") << QStringLiteral("데스크톱 포털이 색을 고르지 못했습니다.");
    }
    void aPickEndedWithoutAColourChangesNothing() {
        QFETCH(QString, message);
        Window w;
        QVERIFY(w.Ready());
        // Opened beforehand, since a pick without a colour gives the dialog no reason to open it.
        w.window->ShowCustomPart();
        w.window->SetCurrentColor(QColor(200, 100, 50));
        QSignalSpy changed(w.window.get(), &ColorDialogWindow::CurrentColorChanged);
        QTest::mouseClick(w.button, Qt::LeftButton);
        // An empty message stands for a pick given up, and the label stays hidden; with a text the
        // label shows it. The comparison of isHidden() with isEmpty() below covers both rows.
        w.picker->Refuse(message);
        QCOMPARE(w.window->CurrentColor(), QColor(200, 100, 50));
        QCOMPARE(w.Boxes(), QColor(200, 100, 50));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(w.message->isHidden(), message.isEmpty());
        QCOMPARE(w.message->text(), message);
        QVERIFY(w.button->isEnabled());
        QVERIFY(w.window->isVisible());

        // The next pick starts with the message gone.
        QTest::mouseClick(w.button, Qt::LeftButton);
        // Checked while the second pick still runs: the message goes at the start, not at the
        // answer.
        QVERIFY(w.message->isHidden());
        w.picker->Pick(QColor(9, 8, 7));
        QCOMPARE(w.Boxes(), QColor(9, 8, 7));
    }

    void thePickAnsweredIsAcceptedWithOk() {
        Window w;
        QVERIFY(w.Ready());
        w.window->PickFromScreen();
        w.picker->Pick(QColor(18, 52, 86));
        // Enter now presses the focused button: OK is its letter.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
        // A button's letter presses it for a moment before the click takes effect, so the closing
        // is waited for.
        QTRY_VERIFY(!w.window->isVisible());
        QCOMPARE(w.window->result(), int(QDialog::Accepted));
        QCOMPARE(w.window->CurrentColor(), QColor(18, 52, 86));
    }

    void closingTheDialogAbandonsTheRunningPick() {
        Window w;
        QVERIFY(w.Ready());
        QTest::mouseClick(w.button, Qt::LeftButton);
        // Shares ownership of the counts, which can then be read after the picker has been
        // destroyed with the dialog.
        const auto record = w.picker->record;
        QCOMPARE(record->abandons, 0);
        w.window.reset();
        // The fake counts an abandon only while it is picking, so 1 shows that the pick was still
        // running when it was abandoned.
        QCOMPARE(record->abandons, 1);
    }

    void anotherRoadAbandonsThePickOfTheFormer() {
        Window w;
        QVERIFY(w.Ready());
        QTest::mouseClick(w.button, Qt::LeftButton);
        const auto record = w.picker->record;
        // The new road emits nothing by itself, so the dialog has to read its availability on
        // taking it over for the button to show it below.
        w.window->SetScreenPicker(std::make_unique<FakeScreenPicker>(
            Availability{State::Unavailable, QStringLiteral("없음")}));
        QCOMPARE(record->abandons, 1);
        QVERIFY(!w.button->isEnabled());
        QCOMPARE(w.button->toolTip(), QStringLiteral("없음"));
    }

    void tabReachesTheButtonBetweenTheCustomPartsAndOk() {
        Window w;
        QVERIFY(w.Ready());
        auto* define =
            w.window->findChild<QPushButton*>(QStringLiteral("defineCustomColorsButton"));
        auto* ok = w.window->findChild<QPushButton*>(QStringLiteral("okButton"));
        // A fixed starting point, so that one Tab leads to the pick button and the next to OK.
        define->setFocus();
        QTest::keyClick(define, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.button);
        QTest::keyClick(w.button, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), ok);
        // Space on the focused button starts a pick.
        QTest::keyClick(ok, Qt::Key_Tab, Qt::ShiftModifier);
        // A button is clicked when Space is released; keyClick sends both press and release, so
        // the start is counted at once.
        QTest::keyClick(w.button, Qt::Key_Space);
        QCOMPARE(w.picker->record->starts, 1);
    }
};

// Makes the QApplication that the widgets need and runs the private slots as tests.
QTEST_MAIN(ScreenPickDialogTest)

#include "screenpick_test.moc"
