// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <memory>

#include "platform/colordialog/colordialogwindow.h"
#include "platform/colordialog/swatchgrid.h"
#include "tests/colordialog/fakescreenpicker.h"
#include "tests/support/mnemonics.h"

namespace {

// The window shown and active, as an opening shows it, with a road to the screen's colours
// that can pick.
std::unique_ptr<ColorDialogWindow> ShownWindow() {
    auto window = std::make_unique<ColorDialogWindow>();
    window->SetScreenPicker(std::make_unique<FakeScreenPicker>());
    window->setWindowModality(Qt::NonModal);
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get())) {
        return nullptr;
    }
    return window;
}

void PressAlt(Qt::Key letter) {
    QTest::keyClick(QApplication::focusWidget(), letter, Qt::AltModifier);
}

}  // namespace

// Alt and the letter of a label moves the focus to what it labels; Alt and the letter of a
// button presses it. The letters of the part for defining custom colours work while it is shown.
class ColorDialogMnemonicsTest : public QObject {
    Q_OBJECT
  private slots:
    void lettersMoveTheFocusToTheLabelledParts() {
        const auto window = ShownWindow();
        QVERIFY(window);
        // Shown in its basic form: the letters of the hidden part do nothing.
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("basicColors"));
        PressAlt(Qt::Key_R);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("basicColors"));
        PressAlt(Qt::Key_U);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("customColors"));

        // A button's letter presses it as a click does, after showing it pressed for a moment.
        PressAlt(Qt::Key_D);
        QTRY_VERIFY(window->IsCustomPartShown());
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("hueSaturationField"));
        // Each from where the one before left the focus.
        const QList<std::pair<Qt::Key, QString>> order = {
            {Qt::Key_H, "hueBox"},      {Qt::Key_S, "saturationBox"}, {Qt::Key_L, "luminanceBox"},
            {Qt::Key_R, "redBox"},      {Qt::Key_G, "greenBox"},      {Qt::Key_E, "blueBox"},
            {Qt::Key_B, "basicColors"}, {Qt::Key_U, "customColors"},  {Qt::Key_H, "hueBox"},
        };
        for (const auto& [letter, part] : order) {
            PressAlt(letter);
            QCOMPARE(QApplication::focusWidget()->objectName(), part);
        }
        QVERIFY(window->isVisible());
    }

    void aLetterAddsTheColourToTheCustomColours() {
        const auto window = ShownWindow();
        QVERIFY(window);
        PressAlt(Qt::Key_D);
        QTRY_VERIFY(window->IsCustomPartShown());
        window->SetCurrentColor(QColor(255, 128, 0));
        PressAlt(Qt::Key_A);
        QTRY_COMPARE(window->CustomColors()[0], std::optional<QColor>(QColor(255, 128, 0)));
        QVERIFY(window->isVisible());
    }

    void aLetterStartsAPickFromTheScreen() {
        const auto window = ShownWindow();
        QVERIFY(window);
        auto* picker = static_cast<FakeScreenPicker*>(window->ScreenPicker());
        PressAlt(Qt::Key_K);
        QTRY_COMPARE(picker->record->starts, 1);
        QVERIFY(window->isVisible());
    }

    void lettersCloseTheWindow_data() {
        QTest::addColumn<Qt::Key>("letter");
        QTest::addColumn<int>("result");
        QTest::newRow("OK") << Qt::Key_O << int(QDialog::Accepted);
        QTest::newRow("Cancel") << Qt::Key_C << int(QDialog::Rejected);
    }
    void lettersCloseTheWindow() {
        QFETCH(Qt::Key, letter);
        QFETCH(int, result);
        const auto window = ShownWindow();
        QVERIFY(window);
        PressAlt(letter);
        QTRY_VERIFY(!window->isVisible());
        QCOMPARE(window->result(), result);
    }

    // Every label names a part and has a letter, and so has every button; no letter twice. The
    // line that tells why a pick from the screen failed is a message, not a label.
    void eachLabelAndButtonHasALetterOfItsOwn() {
        const auto window = ShownWindow();
        QVERIFY(window);
        window->ShowCustomPart();
        const Mnemonics mnemonics = MnemonicsOf(*window, [](const QWidget& widget) {
            return widget.objectName() == QLatin1String("screenPickMessage");
        });
        QVERIFY2(mnemonics.labelsWithoutBuddy.isEmpty(),
                 qPrintable(mnemonics.labelsWithoutBuddy.join(' ')));
        QCOMPARE(mnemonics.letters.size(), 13);
        QVERIFY2(mnemonics.EachHasOneOfItsOwn(), qPrintable(mnemonics.letters.join(' ')));
    }
};

QTEST_MAIN(ColorDialogMnemonicsTest)

#include "mnemonics_test.moc"
