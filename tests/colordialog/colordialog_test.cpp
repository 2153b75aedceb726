// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>

#include "platform/colordialog/colordialog.h"
#include "platform/colordialog/colordialogwindow.h"
#include "platform/colordialog/colorswatch.h"
#include "platform/colordialog/hls.h"
#include "platform/colordialog/huesaturationfield.h"
#include "platform/colordialog/luminancebar.h"
#include "platform/colordialog/swatchgrid.h"
#include "tests/support/modalguard.h"

// Drives the colour dialog as a user would and checks what it shows and what it hands back.
// Execute blocks in its own event loop, so a test first makes a DialogDriver holding a lambda,
// then calls Execute; the driver's timer fires inside that loop, and the lambda clicks, types,
// checks and closes the window. The test body then checks the result, the stored colour and the
// custom slots. Form supplies the owner window, and Parts looks up the controls by object name.
// main points the Qt settings at a temporary directory before QApplication exists, and can also
// run a separate check without widgets.
Q_DECLARE_METATYPE(TColor)

namespace {

using Slots = TColorDialog::TCustomColors;

// Distinct from every colour the tests pick, so that a system colour left unresolved shows.
const QColor kPaletteText(10, 20, 30);
const QColor kPaletteButton(200, 100, 50);

// Reads the variable that main overwrites with the temporary directory, so it names the test's own
// directory and not the user's, as long as main has run that far.
QString ConfigDir() {
    return qEnvironmentVariable("XDG_CONFIG_HOME");
}
// The file in which Qt keeps its own settings, including the custom colours of QColorDialog.
// nothingIsSavedOrReadBetweenRuns checks that it does not appear, and then plants one of its own.
QString QtSettingsFile() {
    return ConfigDir() + QStringLiteral("/QtProject.conf");
}

// The parts of the window, found by their object names.
struct Parts {
    // findChild gives null when no child has both the name and the type, so a renamed control or
    // one of another class shows up as a null pointer here and not as a crash. Complete has to be
    // checked before a pointer is used.
    explicit Parts(ColorDialogWindow& window)
        : basic(window.findChild<SwatchGrid*>(QStringLiteral("basicColors"))),
          custom(window.findChild<SwatchGrid*>(QStringLiteral("customColors"))),
          define(window.findChild<QPushButton*>(QStringLiteral("defineCustomColorsButton"))),
          add(window.findChild<QPushButton*>(QStringLiteral("addToCustomColorsButton"))),
          ok(window.findChild<QPushButton*>(QStringLiteral("okButton"))),
          cancel(window.findChild<QPushButton*>(QStringLiteral("cancelButton"))),
          customPart(window.findChild<QWidget*>(QStringLiteral("customColorPart"))),
          field(window.findChild<HueSaturationField*>(QStringLiteral("hueSaturationField"))),
          bar(window.findChild<LuminanceBar*>(QStringLiteral("luminanceBar"))),
          swatch(window.findChild<ColorSwatch*>(QStringLiteral("currentColorSwatch"))),
          hue(window.findChild<QSpinBox*>(QStringLiteral("hueBox"))),
          saturation(window.findChild<QSpinBox*>(QStringLiteral("saturationBox"))),
          luminance(window.findChild<QSpinBox*>(QStringLiteral("luminanceBox"))),
          red(window.findChild<QSpinBox*>(QStringLiteral("redBox"))),
          green(window.findChild<QSpinBox*>(QStringLiteral("greenBox"))),
          blue(window.findChild<QSpinBox*>(QStringLiteral("blueBox"))) {}

    // The PartsAction constructor of DialogDriver calls this once for every test that asks for
    // parts, so those lambdas can use the pointers without checking them. A new member has to be
    // added here as well, or it would reach the tests unchecked.
    bool Complete() const {
        return basic && custom && define && add && ok && cancel && customPart && field && bar &&
               swatch && hue && saturation && luminance && red && green && blue;
    }

    // These pointers do not own anything: the controls belong to the window and die with it, so a
    // Parts must not be used after its window is gone.
    SwatchGrid* basic;
    SwatchGrid* custom;
    QPushButton* define;
    QPushButton* add;
    QPushButton* ok;
    QPushButton* cancel;
    QWidget* customPart;
    HueSaturationField* field;
    LuminanceBar* bar;
    ColorSwatch* swatch;
    QSpinBox* hue;
    QSpinBox* saturation;
    QSpinBox* luminance;
    QSpinBox* red;
    QSpinBox* green;
    QSpinBox* blue;
};

// Runs the action on the colour dialog's window as soon as it is the active modal widget. When
// the action leaves the window open (a failed check returns early), a watchdog rejects it so
// the test goes on instead of hanging.
class DialogDriver : public QObject {
  public:
    using Action = std::function<void(ColorDialogWindow&)>;
    using PartsAction = std::function<void(ColorDialogWindow&, const Parts&)>;

    // The driver has to exist before Execute is called, because Execute does not return until the
    // window closes. Polling every 5 ms works since the timer is served by the dialog's own event
    // loop.
    explicit DialogDriver(Action action) : action_(std::move(action)) {
        connect(&poll_, &QTimer::timeout, this, &DialogDriver::Poll);
        poll_.start(5);
    }
    // The action gets the window's parts too, once the window is seen to have all of them.
    explicit DialogDriver(PartsAction action)
        : DialogDriver([action = std::move(action)](ColorDialogWindow& window) {
              // The parts are looked up when the window is open, not when the driver is made,
              // since there is no window yet at that time. A failed QVERIFY in a lambda leaves
              // only that lambda: the test is marked as failed, but its body goes on after
              // Execute, which is why the watchdog in Poll is needed.
              const Parts parts(window);
              QVERIFY(parts.Complete());
              action(window, parts);
          }) {}

    // Becomes true when Poll finds the visible window, before the action starts. Tests check it
    // after Execute, since a dialog that never opened would otherwise skip the checks in the
    // lambda without a sound.
    bool Ran() const { return ran_; }

  private:
    // Runs on each tick until the active modal widget is a visible ColorDialogWindow. Ticks before
    // that, or while some other modal widget is active, do nothing and leave the timer running.
    void Poll() {
        auto* window = qobject_cast<ColorDialogWindow*>(QApplication::activeModalWidget());
        if (!window || !window->isVisible()) {
            return;
        }
        // Stopping comes first because the wait below and many actions run the event loop again;
        // with the timer still going, Poll would enter itself and run the action twice on one
        // window. It also makes a driver good for one opening only.
        poll_.stop();
        ran_ = true;
        // The action may delete the window, as ownerDeletedWhileOpenIsHarmless does. The guard
        // turns null then, so the check after the action does not touch a dead object.
        const QPointer<ColorDialogWindow> guard(window);
        const AnsweringModal answering(window);
        // qWaitForWindowActive would not wait: a transient window counts as active while its
        // parent is.
        if (QTest::qWaitFor([window] { return QApplication::activeWindow() == window; })) {
            // Focus and key checks only make sense in the active window, so the action is run only
            // after the window has become active. If the wait runs out, the action is skipped and
            // the watchdog closes the window.
            action_(*window);
        }
        if (guard && guard->isVisible()) {
            // The window is the context object of the timer, so Qt drops the call if the window is
            // destroyed within the two seconds. Rejecting makes Execute return false, which also
            // fails the tests that expect OK.
            QTimer::singleShot(2000, guard, [guard] { guard->reject(); });
        }
    }

    Action action_;
    QTimer poll_;
    bool ran_ = false;
};

// A main window with two text boxes and the dialog component it owns, shown and active.
struct Form {
    // The widgets and the dialog component are children of the window, which is a plain member, so
    // they are deleted when the Form goes out of scope. Tests declare the driver after the form,
    // and it is therefore destroyed first.
    Form() {
        auto* layout = new QVBoxLayout(&window);
        first = new QLineEdit(&window);
        second = new QLineEdit(&window);
        layout->addWidget(first);
        layout->addWidget(second);
        dialog = new TColorDialog(&window);
        dialog->setObjectName(QStringLiteral("ColorDialog"));
        window.show();
        window.activateWindow();
        // Focus goes to the second box on purpose: when it comes back there after the dialog
        // closes, that was restored focus and not just the first box of the form being picked.
        second->setFocus();
        // Tests that depend on it check the activation themselves.
        static_cast<void>(
            QTest::qWaitFor([this] { return QApplication::activeWindow() == &window; }));
    }

    QWidget window;
    QLineEdit* first = nullptr;
    QLineEdit* second = nullptr;
    TColorDialog* dialog = nullptr;
};

// Selecting everything first makes the digits replace the old number instead of being added to it.
// Neither Enter nor a change of focus follows, so the last box typed into still has the focus,
// which enterIsOk relies on. The box must be visible, so the custom part has to be opened before.
void Type(QSpinBox* box, int value) {
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QString::number(value));
}

// Clicks the middle of the cell, in the grid's own coordinates and without modifier keys, so the
// click passes through the same mouse handling as a user's.
void ClickCell(SwatchGrid* grid, int index) {
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->CellRect(index).center());
}

// An empty slot comes back as no value, which is different from a slot holding black. Tests use
// !Slot(...) for empty and compare with a QColor for filled.
std::optional<QColor> Slot(const SwatchGrid* grid, int index) {
    return grid->ColorAt(index);
}

}  // namespace

// QtTest calls each private slot as a test; a slot with the same name plus _data fills the table,
// and the test then runs once per row, reading it with QFETCH. Each test makes its own dialog, so
// no colours carry over from one to the next.
class ColorDialogTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();

    void startsWithBlackAndEmptySlots();
    void propertiesAsTheFormSetsThem();

    void opensInBasicFormWithDialogColour_data();
    void opensInBasicFormWithDialogColour();
    void marksTheSwatchOfTheOpeningColour_data();
    void marksTheSwatchOfTheOpeningColour();

    void okReturnsThePickedPlainColour_data();
    void okReturnsThePickedPlainColour();
    void closingWithoutOkChangesNothing_data();
    void closingWithoutOkChangesNothing();
    void clickingABasicSwatchPicksIt_data();
    void clickingABasicSwatchPicksIt();
    void enterIsOk_data();
    void enterIsOk();
    void keyboardMovesBetweenSwatchesAndParts();

    void customColoursAddedThenOkAreKept();
    void customColoursAddedThenCancelledAreLost();
    void addingWritesTheChosenOrNextSlot_data();
    void addingWritesTheChosenOrNextSlot();
    void clickingASetCustomSlotPicksItsColour();

    void rgbBoxesSetTheColourAndHlsFollows_data();
    void rgbBoxesSetTheColourAndHlsFollows();
    void hlsBoxesSetTheColour_data();
    void hlsBoxesSetTheColour();
    void fieldAndBarPickHueSaturationAndLuminance();
    void hlsStaysInItsRanges();

    void ownerIsBlockedWhileOpenAndGetsFocusBack_data();
    void ownerIsBlockedWhileOpenAndGetsFocusBack();
    void withoutOwnerOpensOverTheActiveWindow();
    void secondExecuteWhileOpenIsRefused();
    void ownerDeletedWhileOpenIsHarmless();
    void withoutAWidgetApplicationExecuteFails();
    void nothingIsSavedOrReadBetweenRuns();
};

// QtTest runs this once before the tests. It gives the palette two known colours, so that
// clWindowText must show as 10,20,30 and clBtnFace as 200,100,50 whatever the desktop theme is.
void ColorDialogTest::initTestCase() {
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Text, kPaletteText);
    palette.setColor(QPalette::Button, kPaletteButton);
    QApplication::setPalette(palette);
}

void ColorDialogTest::startsWithBlackAndEmptySlots() {
    const TColorDialog dialog;
    QCOMPARE(dialog.Color(), 0);
    QCOMPARE(dialog.Options(), 0);
    for (const auto& slot : dialog.CustomColors()) {
        QVERIFY(!slot);
    }
}

// Goes through the Qt property system, where values are set by name. setProperty returns true only
// for a declared property that accepts the value, so this also checks the names. The system colour
// must be stored as it is, not turned into the palette colour it stands for.
void ColorDialogTest::propertiesAsTheFormSetsThem() {
    TColorDialog dialog;
    QVERIFY(dialog.setProperty("Color", clWindowText));
    QVERIFY(dialog.setProperty("Options", 5));
    QCOMPARE(dialog.Color(), clWindowText);
    QCOMPARE(dialog.property("Color").toInt(), clWindowText);
    QCOMPARE(dialog.Options(), 5);
}

void ColorDialogTest::opensInBasicFormWithDialogColour_data() {
    QTest::addColumn<TColor>("color");
    QTest::addColumn<QColor>("shown");
    QTest::newRow("black") << clBlack << QColor(0, 0, 0);
    QTest::newRow("plain 255,128,0") << RGB(255, 128, 0) << QColor(255, 128, 0);
    // A plain TColor holds red in the lowest byte and blue in the third: 0x123456 is red 0x56 =
    // 86, green 0x34 = 52 and blue 0x12 = 18.
    QTest::newRow("plain 86,52,18") << TColor{0x123456} << QColor(0x56, 0x34, 0x12);
    QTest::newRow("window text") << clWindowText << kPaletteText;
    QTest::newRow("button face") << clBtnFace << kPaletteButton;
}

// Checks the first look of the window, then opens the custom part once. The define button must go
// dead after that, so the part can be opened but not folded away again with it.
void ColorDialogTest::opensInBasicFormWithDialogColour() {
    QFETCH(TColor, color);
    QFETCH(QColor, shown);
    Form form;
    form.dialog->SetColor(color);
    DialogDriver driver([&](ColorDialogWindow& window, const Parts& parts) {
        QCOMPARE(window.objectName(), QStringLiteral("ColorDialogWindow"));
        QCOMPARE(window.windowTitle(), QStringLiteral("색"));
        QCOMPARE(window.CurrentColor(), shown);
        QCOMPARE(parts.swatch->Color(), shown);
        // The number boxes must already hold the colour while the custom part is still hidden;
        // they are not filled in only when it is opened.
        QCOMPARE(QColor(parts.red->value(), parts.green->value(), parts.blue->value()), shown);
        QVERIFY(!window.IsCustomPartShown());
        QVERIFY(!parts.customPart->isVisible());
        QVERIFY(parts.define->isEnabled());
        for (int i = 0; i < TColorDialog::kCustomColorCount; ++i) {
            QVERIFY(!Slot(parts.custom, i));
        }
        QTest::mouseClick(parts.define, Qt::LeftButton);
        QVERIFY(window.IsCustomPartShown());
        QVERIFY(parts.field->isVisible());
        QVERIFY(!parts.define->isEnabled());
        window.reject();
    });
    QVERIFY(!form.dialog->Execute());
    QVERIFY(driver.Ran());
    // After a cancel the property still holds the very value it was given. For the row "window
    // text" that is clWindowText itself, not the 10,20,30 shown in the window.
    QCOMPARE(form.dialog->Color(), color);
}

void ColorDialogTest::marksTheSwatchOfTheOpeningColour_data() {
    QTest::addColumn<TColor>("color");
    QTest::addColumn<int>("customSlot");  // holds the colour when >= 0
    QTest::addColumn<int>("markedBasic");
    QTest::addColumn<int>("markedCustom");
    QTest::newRow("basic red") << clRed << -1 << 8 << -1;
    QTest::newRow("basic white, last cell") << clWhite << -1 << 47 << -1;
    QTest::newRow("custom only") << RGB(1, 2, 3) << 5 << -1 << 5;
    QTest::newRow("basic and custom: basic wins") << clRed << 2 << 8 << -1;
    QTest::newRow("neither") << RGB(1, 2, 3) << -1 << -1 << -1;
}

// Only one of the two grids carries the mark. With clRed also in custom slot 2, the basic grid is
// marked at 8 and the custom grid reports -1; with 1,2,3 in slot 5 only, it is the other way
// round. With no match both report -1 and the focus starts in the basic grid.
void ColorDialogTest::marksTheSwatchOfTheOpeningColour() {
    QFETCH(TColor, color);
    QFETCH(int, customSlot);
    QFETCH(int, markedBasic);
    QFETCH(int, markedCustom);
    Form form;
    form.dialog->SetColor(color);
    Slots custom;
    if (customSlot >= 0) {
        custom[static_cast<std::size_t>(customSlot)] = color;
    }
    form.dialog->SetCustomColors(custom);
    DialogDriver driver([&](ColorDialogWindow& window, const Parts& parts) {
        QCOMPARE(parts.basic->SelectedIndex(), markedBasic);
        QCOMPARE(parts.custom->SelectedIndex(), markedCustom);
        // The keyboard starts in the grid that holds the mark.
        QCOMPARE(QApplication::focusWidget(), markedCustom >= 0 ? parts.custom : parts.basic);
        window.reject();
    });
    form.dialog->Execute();
    QVERIFY(driver.Ran());
}

void ColorDialogTest::okReturnsThePickedPlainColour_data() {
    QTest::addColumn<TColor>("opening");
    QTest::addColumn<QColor>("pick");  // invalid: keep the opening colour
    QTest::addColumn<TColor>("expected");
    QTest::newRow("pick 255,128,0") << clBlack << QColor(255, 128, 0) << TColor{0x0080FF};
    QTest::newRow("pick 1,2,3") << clWhite << QColor(1, 2, 3) << TColor{0x030201};
    QTest::newRow("keep plain") << TColor{0x123456} << QColor() << TColor{0x123456};
    // OK resolves a system colour even when nothing was picked: the palette text 10,20,30 becomes
    // 0x1E140A, with blue 30 = 0x1E on top and red 10 = 0x0A at the bottom. On cancel the system
    // colour is kept instead.
    QTest::newRow("system colour comes back plain") << clWindowText << QColor() << TColor{0x1E140A};
}

void ColorDialogTest::okReturnsThePickedPlainColour() {
    QFETCH(TColor, opening);
    QFETCH(QColor, pick);
    QFETCH(TColor, expected);
    Form form;
    form.dialog->SetColor(opening);
    DialogDriver driver([&](ColorDialogWindow& window, const Parts& parts) {
        // An invalid QColor in the table means that the row presses OK without touching the
        // colour.
        if (pick.isValid()) {
            window.SetCurrentColor(pick);
        }
        QTest::mouseClick(parts.ok, Qt::LeftButton);
    });
    QVERIFY(form.dialog->Execute());
    QVERIFY(driver.Ran());
    QCOMPARE(form.dialog->Color(), expected);
}

void ColorDialogTest::closingWithoutOkChangesNothing_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("cancel button") << QStringLiteral("cancel");
    QTest::newRow("escape") << QStringLiteral("escape");
    QTest::newRow("escape in a number box") << QStringLiteral("escape in box");
    QTest::newRow("close box") << QStringLiteral("close");
}

// Changes the colour and two custom slots in the window, closes it in one of four ways and checks
// that the component kept its old colour and slots. The window must therefore work on its own copy
// of the slots until OK.
void ColorDialogTest::closingWithoutOkChangesNothing() {
    QFETCH(QString, how);
    Form form;
    form.dialog->SetColor(RGB(1, 2, 3));
    Slots before;
    before[0] = RGB(9, 9, 9);
    before[3] = clRed;
    form.dialog->SetCustomColors(before);
    DialogDriver driver([&](ColorDialogWindow& window, const Parts& parts) {
        QTest::mouseClick(parts.define, Qt::LeftButton);
        window.SetCurrentColor(QColor(200, 10, 10));
        // Slot 0 is filled, so this writes to slot 1, the first empty one. The click on slot 3
        // then moves the target, and the second add overwrites the red there, so both a filled and
        // an empty slot have to be restored.
        QTest::mouseClick(parts.add, Qt::LeftButton);
        ClickCell(parts.custom, 3);
        window.SetCurrentColor(QColor(50, 50, 50));
        QTest::mouseClick(parts.add, Qt::LeftButton);
        QCOMPARE(Slot(parts.custom, 1), QColor(200, 10, 10));
        QCOMPARE(Slot(parts.custom, 3), QColor(50, 50, 50));
        if (how == QLatin1String("cancel")) {
            QTest::mouseClick(parts.cancel, Qt::LeftButton);
        } else if (how == QLatin1String("escape")) {
            // The key goes to whatever has the focus, as with a real keyboard. The row for the
            // number box sends it to the red box, because an editing control could keep Escape for
            // itself.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        } else if (how == QLatin1String("escape in box")) {
            parts.red->setFocus();
            QTest::keyClick(parts.red, Qt::Key_Escape);
        } else {
            window.close();
        }
        // Checked here and not only after Execute, because the watchdog in Poll would also close
        // the window and make Execute return false, hiding a key or button that did nothing.
        QVERIFY(!window.isVisible());
    });
    QVERIFY(!form.dialog->Execute());
    QVERIFY(driver.Ran());
    QCOMPARE(form.dialog->Color(), RGB(1, 2, 3));
    QVERIFY(form.dialog->CustomColors() == before);
}

void ColorDialogTest::clickingABasicSwatchPicksIt_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<TColor>("expected");
    QTest::newRow("first") << 0 << RGB(255, 128, 128);
    QTest::newRow("red") << 8 << clRed;
    QTest::newRow("orange") << 25 << RGB(255, 128, 0);
    QTest::newRow("blue") << 28 << clBlue;
    QTest::newRow("black") << 40 << clBlack;
    QTest::newRow("silver") << 45 << clSilver;
    QTest::newRow("white, last") << 47 << clWhite;
}

// The opening colour 1,2,3 is not among the basic swatches, so no cell is marked at first and the
// mark and the result can only come from the click.
void ColorDialogTest::clickingABasicSwatchPicksIt() {
    QFETCH(int, index);
    QFETCH(TColor, expected);
    Form form;
    form.dialog->SetColor(RGB(1, 2, 3));
    DialogDriver driver([&](ColorDialogWindow& window, const Parts& parts) {
        QCOMPARE(parts.basic->Count(), ColorDialogWindow::kBasicColorCount);
        ClickCell(parts.basic, index);
        QCOMPARE(parts.basic->SelectedIndex(), index);
        QCOMPARE(parts.swatch->Color(), window.CurrentColor());
        QTest::mouseClick(parts.ok, Qt::LeftButton);
    });
    QVERIFY(form.dialog->Execute());
    QVERIFY(driver.Ran());
    QCOMPARE(form.dialog->Color(), expected);
}

void ColorDialogTest::enterIsOk_data() {
    QTest::addColumn<QString>("where");
    QTest::addColumn<TColor>("expected");
    QTest::newRow("basic grid") << QStringLiteral("basic") << RGB(0, 255, 0);
    QTest::newRow("custom grid") << QStringLiteral("custom") << RGB(0, 255, 0);
    QTest::newRow("hue field") << QStringLiteral("field") << RGB(0, 255, 0);
    QTest::newRow("typed number, not yet left") << QStringLiteral("red box") << RGB(77, 255, 0);
}

// Return must close the window with OK from every kind of control, not just from the button. In
// the last row the red box still has the focus when Return is pressed, so the typed 77 must be
// taken over first: 0,255,0 becomes 77,255,0.
void ColorDialogTest::enterIsOk() {
    QFETCH(QString, where);
    QFETCH(TColor, expected);
    Form form;
    DialogDriver driver([&](ColorDialogWindow& window, const Parts& parts) {
        // The hue field and the red box are in the custom part, which starts hidden and could not
        // take the focus before this click.
        QTest::mouseClick(parts.define, Qt::LeftButton);
        window.SetCurrentColor(QColor(0, 255, 0));
        QWidget* target = nullptr;
        if (where == QLatin1String("basic")) {
            target = parts.basic;
        } else if (where == QLatin1String("custom")) {
            target = parts.custom;
        } else if (where == QLatin1String("field")) {
            target = parts.field;
        } else {
            Type(parts.red, 77);
            target = parts.red;
        }
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Return);
        // A Return that was swallowed would leave the window open, and it is caught here before
        // the watchdog rejects it.
        QVERIFY(!window.isVisible());
    });
    QVERIFY(form.dialog->Execute());
    QVERIFY(driver.Ran());
    QCOMPARE(form.dialog->Color(), expected);
}

// The basic grid has eight cells to a row, so Right goes from 8 to 9 and Down from 9 to 17. Moving
// the mark also picks the colour at once, without Space or Enter.
void ColorDialogTest::keyboardMovesBetweenSwatchesAndParts() {
    Form form;
    form.dialog->SetColor(clRed);  // basic cell 8: row 1, column 0
    DialogDriver driver([&](ColorDialogWindow& window, const Parts& parts) {
        QCOMPARE(QApplication::focusWidget(), parts.basic);
        QTest::keyClick(parts.basic, Qt::Key_Right);
        QCOMPARE(parts.basic->SelectedIndex(), 9);
        QCOMPARE(window.CurrentColor(), QColor(255, 255, 0));
        QTest::keyClick(parts.basic, Qt::Key_Down);
        QCOMPARE(parts.basic->SelectedIndex(), 17);
        QCOMPARE(window.CurrentColor(), QColor(255, 128, 64));
        // From 17 the first two steps go to 9 and 1; the third has no row above it and must not
        // wrap or clear the mark.
        QTest::keyClick(parts.basic, Qt::Key_Up);
        QTest::keyClick(parts.basic, Qt::Key_Up);
        QTest::keyClick(parts.basic, Qt::Key_Up);  // stays in the top row
        QCOMPARE(parts.basic->SelectedIndex(), 1);
        // End picks white, which is the last cell, 47.
        QTest::keyClick(parts.basic, Qt::Key_End);
        QCOMPARE(window.CurrentColor(), QColor(255, 255, 255));

        // Tab walks the visible parts in order and comes round again.
        const QList<QWidget*> order = {parts.custom, parts.define, parts.ok, parts.cancel,
                                       parts.basic};
        // The focus starts in the basic grid, so the list begins with the part after it and ends
        // with the basic grid again. The controls of the custom part are hidden and must not take
        // a turn.
        for (QWidget* expected : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), expected);
        }
        QTest::keyClick(parts.basic, Qt::Key_Tab);
        // Arrows in the custom grid choose the slot to fill; an empty one picks no colour.
        QTest::keyClick(parts.custom, Qt::Key_Right);
        // No custom slot was marked, so the keys start from slot 0 and Right leads to 1. Marking a
        // slot takes the mark away from the basic grid, yet white stays the current colour since
        // slot 1 is empty.
        QCOMPARE(parts.custom->SelectedIndex(), 1);
        QCOMPARE(parts.basic->SelectedIndex(), -1);
        QCOMPARE(window.CurrentColor(), QColor(255, 255, 255));
        QTest::mouseClick(parts.ok, Qt::LeftButton);
    });
    QVERIFY(form.dialog->Execute());
    QVERIFY(driver.Ran());
    QCOMPARE(form.dialog->Color(), clWhite);
}

// Opens the same component twice, to show that OK copies the slots back to it and that the next
// window is filled from them.
void ColorDialogTest::customColoursAddedThenOkAreKept() {
    Form form;
    DialogDriver first([&](ColorDialogWindow& window, const Parts& parts) {
        QTest::mouseClick(parts.define, Qt::LeftButton);
        window.SetCurrentColor(QColor(255, 128, 0));
        QTest::mouseClick(parts.add, Qt::LeftButton);
        window.SetCurrentColor(QColor(1, 2, 3));
        QTest::mouseClick(parts.add, Qt::LeftButton);
        QCOMPARE(Slot(parts.custom, 0), QColor(255, 128, 0));
        QCOMPARE(Slot(parts.custom, 1), QColor(1, 2, 3));
        // The mark follows each add to the slot just written, so the second colour lands in slot 1
        // and not over the first.
        QCOMPARE(parts.custom->SelectedIndex(), 1);
        QTest::mouseClick(parts.ok, Qt::LeftButton);
    });
    QVERIFY(form.dialog->Execute());
    QVERIFY(first.Ran());
    Slots expected;
    expected[0] = RGB(255, 128, 0);
    expected[1] = RGB(1, 2, 3);
    QVERIFY(form.dialog->CustomColors() == expected);

    // Made only after the first Execute has returned: had both drivers been polling from the
    // start, both would have acted on the first window. The first one has stopped its timer and
    // does not answer this opening.
    DialogDriver second([&](ColorDialogWindow& window, const Parts& parts) {
        QCOMPARE(Slot(parts.custom, 0), QColor(255, 128, 0));
        QCOMPARE(Slot(parts.custom, 1), QColor(1, 2, 3));
        for (int i = 2; i < TColorDialog::kCustomColorCount; ++i) {
            QVERIFY(!Slot(parts.custom, i));
        }
        // The dialog colour is the last one picked, which is a custom one.
        QCOMPARE(parts.custom->SelectedIndex(), 1);
        window.reject();
    });
    QVERIFY(!form.dialog->Execute());
    QVERIFY(second.Ran());
    QVERIFY(form.dialog->CustomColors() == expected);
}

// The second opening matters as much as the comparison: it shows that the cancelled colour is gone
// from the next window too, and not just from the component.
void ColorDialogTest::customColoursAddedThenCancelledAreLost() {
    Form form;
    Slots kept;
    kept[0] = RGB(10, 10, 10);
    form.dialog->SetCustomColors(kept);
    DialogDriver adding([&](ColorDialogWindow& window, const Parts& parts) {
        QTest::mouseClick(parts.define, Qt::LeftButton);
        window.SetCurrentColor(QColor(50, 60, 70));
        QTest::mouseClick(parts.add, Qt::LeftButton);
        QCOMPARE(Slot(parts.custom, 1), QColor(50, 60, 70));
        QTest::mouseClick(parts.cancel, Qt::LeftButton);
    });
    QVERIFY(!form.dialog->Execute());
    QVERIFY(adding.Ran());
    QVERIFY(form.dialog->CustomColors() == kept);

    DialogDriver looking([&](ColorDialogWindow& window, const Parts& parts) {
        QCOMPARE(Slot(parts.custom, 0), QColor(10, 10, 10));
        QVERIFY(!Slot(parts.custom, 1));
        window.reject();
    });
    form.dialog->Execute();
    QVERIFY(looking.Ran());
}

// The first add writes to the clicked slot, else to the first empty one, else to slot 0. The
// second add goes to the slot after that, whether it is filled or not: with 0, 1 and 3 filled, the
// writes go to 2 and then over 3. After slot 15 comes slot 0.
void ColorDialogTest::addingWritesTheChosenOrNextSlot_data() {
    QTest::addColumn<QList<int>>("filled");
    QTest::addColumn<int>("clicked");  // -1: no slot clicked
    QTest::addColumn<int>("firstWritten");
    QTest::addColumn<int>("secondWritten");
    QList<int> all;
    for (int i = 0; i < TColorDialog::kCustomColorCount; ++i) {
        all << i;
    }
    QTest::newRow("all empty") << QList<int>{} << -1 << 0 << 1;
    QTest::newRow("first empty slot") << QList<int>{0, 1, 3} << -1 << 2 << 3;
    QTest::newRow("all filled: from the first") << all << -1 << 0 << 1;
    QTest::newRow("clicked empty slot") << QList<int>{} << 5 << 5 << 6;
    QTest::newRow("clicked filled slot") << QList<int>{0, 1, 3} << 1 << 1 << 2;
    QTest::newRow("clicked last slot wraps") << QList<int>{} << 15 << 15 << 0;
}

// The filled slots are grey 128, which is not the black the dialog opens with. No custom slot is
// marked at the start, so rows without a click really test the search for an empty slot.
void ColorDialogTest::addingWritesTheChosenOrNextSlot() {
    QFETCH(QList<int>, filled);
    QFETCH(int, clicked);
    QFETCH(int, firstWritten);
    QFETCH(int, secondWritten);
    Form form;
    Slots before;
    for (int i : filled) {
        before[static_cast<std::size_t>(i)] = RGB(128, 128, 128);
    }
    form.dialog->SetCustomColors(before);
    DialogDriver driver([&](ColorDialogWindow& window, const Parts& parts) {
        QTest::mouseClick(parts.define, Qt::LeftButton);
        if (clicked >= 0) {
            ClickCell(parts.custom, clicked);
        }
        // Setting a colour must not move the target chosen by the click before it; the row
        // "clicked empty slot" needs 5 to stay the target here.
        window.SetCurrentColor(QColor(1, 0, 0));
        QTest::mouseClick(parts.add, Qt::LeftButton);
        window.SetCurrentColor(QColor(2, 0, 0));
        QTest::mouseClick(parts.add, Qt::LeftButton);
        QCOMPARE(parts.custom->SelectedIndex(), secondWritten);
        QTest::mouseClick(parts.ok, Qt::LeftButton);
    });
    QVERIFY(form.dialog->Execute());
    QVERIFY(driver.Ran());
    // Starting from the old slots means that the loop also catches a write to a slot that should
    // have been left alone.
    Slots expected = before;
    expected[static_cast<std::size_t>(firstWritten)] = RGB(1, 0, 0);
    expected[static_cast<std::size_t>(secondWritten)] = RGB(2, 0, 0);
    const Slots after = form.dialog->CustomColors();
    for (int i = 0; i < TColorDialog::kCustomColorCount; ++i) {
        QCOMPARE(after[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(i)]);
    }
    QCOMPARE(form.dialog->Color(), RGB(2, 0, 0));
}

// A click on a slot does two things: it picks the slot, and it takes over its colour if there is
// one. OK must then return the slot's colour and leave the slots as they were.
void ColorDialogTest::clickingASetCustomSlotPicksItsColour() {
    Form form;
    Slots custom;
    custom[4] = RGB(11, 22, 33);
    form.dialog->SetCustomColors(custom);
    DialogDriver driver([&](ColorDialogWindow& window, const Parts& parts) {
        ClickCell(parts.custom, 3);  // empty: the colour stays
        QCOMPARE(window.CurrentColor(), QColor(0, 0, 0));
        ClickCell(parts.custom, 4);
        QCOMPARE(window.CurrentColor(), QColor(11, 22, 33));
        QTest::mouseClick(parts.ok, Qt::LeftButton);
    });
    QVERIFY(form.dialog->Execute());
    QVERIFY(driver.Ran());
    QCOMPARE(form.dialog->Color(), RGB(11, 22, 33));
    QVERIFY(form.dialog->CustomColors() == custom);
}

// The expected values follow the usual HLS formulas, rounded to whole steps. For 64,128,128 the
// luminance is (64+128)/2/255*240 = 90.4, so 90; the saturation is (128-64)/(128+64)*240 = 80; and
// cyan lies halfway round the circle at hue 120.
void ColorDialogTest::rgbBoxesSetTheColourAndHlsFollows_data() {
    QTest::addColumn<int>("r");
    QTest::addColumn<int>("g");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("s");
    QTest::addColumn<int>("l");
    // Hue 0-239, saturation and luminance 0-240; greys show hue 160.
    QTest::newRow("red") << 255 << 0 << 0 << 0 << 240 << 120;
    QTest::newRow("lime") << 0 << 255 << 0 << 80 << 240 << 120;
    QTest::newRow("blue") << 0 << 0 << 255 << 160 << 240 << 120;
    QTest::newRow("maroon") << 128 << 0 << 0 << 0 << 240 << 60;
    QTest::newRow("orange") << 255 << 128 << 0 << 20 << 240 << 120;
    QTest::newRow("white") << 255 << 255 << 255 << 160 << 0 << 240;
    QTest::newRow("black") << 0 << 0 << 0 << 160 << 0 << 0;
    QTest::newRow("grey") << 128 << 128 << 128 << 160 << 0 << 120;
    QTest::newRow("silver") << 192 << 192 << 192 << 160 << 0 << 181;
    QTest::newRow("pink") << 255 << 128 << 192 << 220 << 240 << 180;
    QTest::newRow("dark slate") << 64 << 128 << 128 << 120 << 80 << 90;
}

void ColorDialogTest::rgbBoxesSetTheColourAndHlsFollows() {
    QFETCH(int, r);
    QFETCH(int, g);
    QFETCH(int, b);
    QFETCH(int, h);
    QFETCH(int, s);
    QFETCH(int, l);
    Form form;
    // The opening grey 7,7,7 shares no channel with any row, so each of the three boxes has to
    // change the colour for the test to pass.
    form.dialog->SetColor(RGB(7, 7, 7));
    DialogDriver driver([&](ColorDialogWindow& window, const Parts& parts) {
        QTest::mouseClick(parts.define, Qt::LeftButton);
        Type(parts.red, r);
        Type(parts.green, g);
        Type(parts.blue, b);
        QCOMPARE(window.CurrentColor(), QColor(r, g, b));
        QCOMPARE(parts.swatch->Color(), QColor(r, g, b));
        QCOMPARE(parts.hue->value(), h);
        QCOMPARE(parts.saturation->value(), s);
        QCOMPARE(parts.luminance->value(), l);
        // The field and the bar are compared with the same numbers as the boxes, since they show
        // the same hue, saturation and luminance and must move along when a box is typed into.
        QCOMPARE(parts.field->Hue(), h);
        QCOMPARE(parts.field->Saturation(), s);
        QCOMPARE(parts.bar->Luminance(), l);
        QTest::keyClick(parts.blue, Qt::Key_Return);
    });
    QVERIFY(form.dialog->Execute());
    QVERIFY(driver.Ran());
    QCOMPARE(form.dialog->Color(), RGB(r, g, b));
}

void ColorDialogTest::hlsBoxesSetTheColour_data() {
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("s");
    QTest::addColumn<int>("l");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("red") << 0 << 240 << 120 << QColor(255, 0, 0);
    QTest::newRow("green") << 80 << 240 << 60 << QColor(0, 128, 0);
    QTest::newRow("orange") << 20 << 240 << 120 << QColor(255, 128, 0);
    QTest::newRow("white") << 160 << 0 << 240 << QColor(255, 255, 255);
    // The two directions are not exact inverses: grey 128 shows luminance 120, but luminance 120
    // without saturation gives 127.
    QTest::newRow("grey") << 40 << 0 << 120 << QColor(127, 127, 127);
    QTest::newRow("luminance 0 keeps the hue") << 80 << 240 << 0 << QColor(0, 0, 0);
}

// Typing into one of these boxes sets the colour and the RGB boxes, while the other two keep what
// was typed before.
void ColorDialogTest::hlsBoxesSetTheColour() {
    QFETCH(int, h);
    QFETCH(int, s);
    QFETCH(int, l);
    QFETCH(QColor, expected);
    Form form;
    form.dialog->SetColor(RGB(7, 7, 7));
    DialogDriver driver([&](ColorDialogWindow& window, const Parts& parts) {
        QTest::mouseClick(parts.define, Qt::LeftButton);
        Type(parts.hue, h);
        Type(parts.saturation, s);
        Type(parts.luminance, l);
        QCOMPARE(window.CurrentColor(), expected);
        QCOMPARE(parts.swatch->Color(), expected);
        QCOMPARE(QColor(parts.red->value(), parts.green->value(), parts.blue->value()), expected);
        // The HLS numbers must not be worked out again from the resulting colour. Black always
        // converts back to hue 160 and saturation 0, so the row with luminance 0 would lose its 80
        // and 240, and the grey row would jump from hue 40 to 160.
        QCOMPARE(parts.hue->value(), h);
        QCOMPARE(parts.saturation->value(), s);
        QCOMPARE(parts.luminance->value(), l);
        QTest::mouseClick(parts.ok, Qt::LeftButton);
    });
    QVERIFY(form.dialog->Execute());
    QVERIFY(driver.Ran());
    QCOMPARE(form.dialog->Color(), RGB(expected.red(), expected.green(), expected.blue()));
}

void ColorDialogTest::fieldAndBarPickHueSaturationAndLuminance() {
    Form form;
    form.dialog->SetColor(RGB(128, 128, 128));  // luminance 120
    DialogDriver driver([&](ColorDialogWindow& window, const Parts& parts) {
        QTest::mouseClick(parts.define, Qt::LeftButton);
        // PointOf turns hue and saturation into a place in the field, so the test does not depend
        // on the field's size. The click sets only those two values; the luminance stays at the
        // 120 of the opening grey.
        QTest::mouseClick(parts.field, Qt::LeftButton, {}, parts.field->PointOf(80, 240));
        QCOMPARE(parts.hue->value(), 80);
        QCOMPARE(parts.saturation->value(), 240);
        QCOMPARE(parts.luminance->value(), 120);
        QCOMPARE(window.CurrentColor(), QColor(0, 255, 0));
        const int y = parts.bar->YOf(60);
        // Only the height of the click chooses the luminance; the middle of the width just makes
        // sure that it lands on the bar.
        QTest::mouseClick(parts.bar, Qt::LeftButton, {}, QPoint(parts.bar->width() / 2, y));
        QCOMPARE(parts.luminance->value(), 60);
        QCOMPARE(window.CurrentColor(), QColor(0, 128, 0));
        QCOMPARE(parts.swatch->Color(), QColor(0, 128, 0));
        // Keys move the cross and the arrow one step at a time.
        QTest::keyClick(parts.bar, Qt::Key_Up);
        QCOMPARE(parts.luminance->value(), 61);
        parts.field->setFocus();
        QTest::keyClick(parts.field, Qt::Key_Left);
        QCOMPARE(parts.hue->value(), 79);
        QTest::keyClick(parts.field, Qt::Key_Down);
        QCOMPARE(parts.saturation->value(), 239);
        // Three single steps add up to this: luminance 61 lifts the green from 128 to 130, and hue
        // 79 lies just on the yellow side of green, which lets in a little red.
        QCOMPARE(window.CurrentColor(), QColor(3, 130, 0));
        window.reject();
    });
    form.dialog->Execute();
    QVERIFY(driver.Ran());
}

// Tests the conversion alone, without a window. Steps of 5 reach both ends of each channel, as 255
// is 51 * 5, so black, white and the pure colours are among the 52 * 52 * 52 values. Hue stops at
// 239 because 240 would be the same point of the circle as 0.
void ColorDialogTest::hlsStaysInItsRanges() {
    for (int r = 0; r <= 255; r += 5) {
        for (int g = 0; g <= 255; g += 5) {
            for (int b = 0; b <= 255; b += 5) {
                const hls::Hls value = hls::FromRgb({r, g, b});
                QVERIFY(value.hue >= 0 && value.hue <= 239);
                QVERIFY(value.saturation >= 0 && value.saturation <= 240);
                QVERIFY(value.luminance >= 0 && value.luminance <= 240);
                const hls::Rgb back = hls::ToRgb(value);
                // Whole steps of 240 cannot hold every channel value; they stay close.
                QVERIFY2(std::abs(back.red - r) <= 5 && std::abs(back.green - g) <= 5 &&
                             std::abs(back.blue - b) <= 5,
                         qPrintable(QStringLiteral("%1,%2,%3").arg(r).arg(g).arg(b)));
            }
        }
    }
}

void ColorDialogTest::ownerIsBlockedWhileOpenAndGetsFocusBack_data() {
    QTest::addColumn<bool>("ok");
    QTest::newRow("ok") << true;
    QTest::newRow("cancel") << false;
}

// Follows the owner through one opening, closed with OK or with cancel: blocked while the dialog
// is up, then free, active and with the focus back in the box that had it.
void ColorDialogTest::ownerIsBlockedWhileOpenAndGetsFocusBack() {
    QFETCH(bool, ok);
    Form form;
    // Both conditions must hold before the dialog opens, otherwise the focus checks at the end
    // would prove nothing. The QTRY macros wait, because activation comes from the window system
    // with a delay.
    QTRY_COMPARE(QApplication::activeWindow(), &form.window);
    QTRY_COMPARE(QApplication::focusWidget(), form.second);

    // Qt sends these two events to a window when a modal one starts and stops blocking it.
    // Returning false lets every event go on to the window, so the watcher does not change what it
    // observes.
    struct BlockWatcher : QObject {
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::WindowBlocked) {
                blocked = true;
            } else if (event->type() == QEvent::WindowUnblocked) {
                blocked = false;
            }
            return false;
        }
        bool blocked = false;
    } watcher;
    form.window.installEventFilter(&watcher);

    DialogDriver driver([&](ColorDialogWindow& window) {
        QCOMPARE(QApplication::activeModalWidget(), &window);
        QCOMPARE(window.parentWidget(), &form.window);
        QVERIFY(window.isModal());
        QVERIFY(watcher.blocked);
        QCOMPARE(QApplication::activeWindow(), &window);
        QVERIFY(window.isAncestorOf(QApplication::focusWidget()));
        // A click into the blocked window does not reach it.
        QTest::mouseClick(form.first, Qt::LeftButton);
        QVERIFY(window.isAncestorOf(QApplication::focusWidget()));
        if (ok) {
            window.accept();
        } else {
            window.reject();
        }
    });
    QCOMPARE(form.dialog->Execute(), ok);
    QVERIFY(driver.Ran());
    QVERIFY(!watcher.blocked);
    QTRY_COMPARE(QApplication::activeWindow(), &form.window);
    QTRY_COMPARE(QApplication::focusWidget(), form.second);
    QVERIFY(!form.window.findChild<ColorDialogWindow*>());  // made for one opening only
}

// Without a parent the component takes the window that is active at the time of Execute. The form
// must therefore be active first, and it gets the focus back just as an owner would.
void ColorDialogTest::withoutOwnerOpensOverTheActiveWindow() {
    Form form;
    QTRY_COMPARE(QApplication::activeWindow(), &form.window);
    TColorDialog ownerless;
    DialogDriver driver([&](ColorDialogWindow& window) {
        QCOMPARE(window.parentWidget(), &form.window);
        window.accept();
    });
    QVERIFY(ownerless.Execute());
    QVERIFY(driver.Ran());
    QTRY_COMPARE(QApplication::focusWidget(), form.second);
}

// The action calls Execute on the component whose window is open at that moment. The inner call
// must return false at once, without opening a second window or changing the colour, and must
// leave the outer one running.
void ColorDialogTest::secondExecuteWhileOpenIsRefused() {
    Form form;
    form.dialog->SetColor(RGB(4, 5, 6));
    // Starts as true, so the check at the end passes only if the inner call really returned false.
    bool nested = true;
    DialogDriver driver([&](ColorDialogWindow& window) {
        nested = form.dialog->Execute();
        QCOMPARE(QApplication::activeModalWidget(), &window);
        window.reject();
    });
    QVERIFY(!form.dialog->Execute());
    QVERIFY(driver.Ran());
    QVERIFY(!nested);
    QCOMPARE(form.dialog->Color(), RGB(4, 5, 6));
    // And it opens again once closed.
    DialogDriver again([&](ColorDialogWindow& window) { window.accept(); });
    QVERIFY(form.dialog->Execute());
    QVERIFY(again.Ran());
}

// Deleting the owner takes its children with it: the component whose Execute is still running and
// the open window. Execute must then return false without touching the members of the deleted
// component.
void ColorDialogTest::ownerDeletedWhileOpenIsHarmless() {
    // Made with new and not as a Form, because the action deletes it while the dialog is open. The
    // QPointers turn null when their objects die, which the last two checks use.
    QPointer<QWidget> owner = new QWidget;
    QPointer<TColorDialog> dialog = new TColorDialog(owner);
    owner->show();
    DialogDriver driver([&](ColorDialogWindow&) { delete owner.data(); });
    QVERIFY(!dialog->Execute());
    QVERIFY(driver.Ran());
    QVERIFY(!owner);
    QVERIFY(!dialog);
}

// This process already has a QApplication, so the case needs a second process: the same program is
// started with an argument that main passes on to RunWithoutWidgets. A crash shows as an exit
// status other than NormalExit, a wrong result as a code other than 0.
void ColorDialogTest::withoutAWidgetApplicationExecuteFails() {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--without-widgets")});
    QVERIFY(child.waitForFinished(20000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
}

// Two halves: first a full run with an added colour must leave neither a settings file nor a
// change in Qt's own custom colours; then a file with custom colours must be neither read into the
// slots nor rewritten.
void ColorDialogTest::nothingIsSavedOrReadBetweenRuns() {
    QVERIFY(!QFile::exists(QtSettingsFile()));
    // QColorDialog keeps one list of custom colours for the whole process. A copy is taken before
    // the dialog runs, so that a colour leaking into that list shows even if it was never written
    // to disk.
    QList<QRgb> qtCustomBefore;
    for (int i = 0; i < QColorDialog::customCount(); ++i) {
        qtCustomBefore << QColorDialog::customColor(i).rgba();
    }
    {
        Form form;
        DialogDriver driver([&](ColorDialogWindow& window, const Parts& parts) {
            QTest::mouseClick(parts.define, Qt::LeftButton);
            window.SetCurrentColor(QColor(12, 34, 56));
            QTest::mouseClick(parts.add, Qt::LeftButton);
            QTest::mouseClick(parts.ok, Qt::LeftButton);
        });
        QVERIFY(form.dialog->Execute());
        QVERIFY(driver.Ran());
    }
    // The form is gone by now, so a save made on destruction would be noticed too. Running the
    // event loop gives settings that are written late the chance to reach the disk before the file
    // is looked for.
    QCoreApplication::processEvents();
    QVERIFY(!QFile::exists(QtSettingsFile()));
    for (int i = 0; i < QColorDialog::customCount(); ++i) {
        QCOMPARE(QColorDialog::customColor(i).rgba(), qtCustomBefore.at(i));
    }

    // Custom colours left in the user's Qt settings by some other program do not show up.
    QFile settings(QtSettingsFile());
    QVERIFY(settings.open(QIODevice::WriteOnly));
    const QByteArray saved = "[Qt]\ncustomColors=4294901760, 4278255360, 4278190335\n";
    settings.write(saved);
    settings.close();
    {
        Form form;
        DialogDriver driver([&](ColorDialogWindow&, const Parts& parts) {
            for (int i = 0; i < TColorDialog::kCustomColorCount; ++i) {
                QVERIFY(!Slot(parts.custom, i));
            }
            QTest::mouseClick(parts.define, Qt::LeftButton);
            QTest::mouseClick(parts.add, Qt::LeftButton);
            QTest::mouseClick(parts.ok, Qt::LeftButton);
        });
        QVERIFY(form.dialog->Execute());
        QVERIFY(driver.Ran());
    }
    QVERIFY(settings.open(QIODevice::ReadOnly));
    QCOMPARE(settings.readAll(), saved);
    settings.close();
    // Removing the planted file restores the state that the first check of this test asks for.
    QVERIFY(QFile::remove(QtSettingsFile()));
}

namespace {

// Without a widget application there is nothing to show a dialog with.
int RunWithoutWidgets(int argc, char** argv) {
    TColorDialog beforeAnyApplication;
    beforeAnyApplication.SetColor(5);
    // Has to come before the QCoreApplication is made, as this is the case with no application
    // object at all. The second call covers a program that has an application, but not one that
    // can show widgets.
    const bool withoutApplication = beforeAnyApplication.Execute();
    QCoreApplication app(argc, argv);
    TColorDialog dialog;
    dialog.SetColor(7);
    const bool withCoreApplication = dialog.Execute();
    // The values 5 and 7 differ from each other and from the initial 0, so a colour that was reset
    // or mixed up is noticed.
    const bool unchanged = beforeAnyApplication.Color() == 5 && dialog.Color() == 7;
    return !withoutApplication && !withCoreApplication && unchanged ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Tested before anything else is set up, since the child must reach RunWithoutWidgets without
    // a QApplication.
    if (argc > 1 && qstrcmp(argv[1], "--without-widgets") == 0) {
        return RunWithoutWidgets(argc, argv);
    }
    // The user's Qt settings must stay untouched, and what the dialog might write shows here.
    QTemporaryDir config;
    // Ends with 2 and runs no tests when there is no temporary directory, because they would then
    // work on the real settings of the user.
    if (!config.isValid()) {
        return 2;
    }
    // Set before QApplication is made, so that no part of Qt has looked up the old directory. As
    // config is declared before app it is also destroyed after it, and the directory still exists
    // while the application shuts down.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QApplication app(argc, argv);
    ColorDialogTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "colordialog_test.moc"
