// SPDX-License-Identifier: GPL-3.0-or-later
#include <QInputDialog>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <functional>
#include <memory>
#include <utility>

#include "platform/application/application.h"
#include "platform/colordialog/colordialogwindow.h"
#include "tests/support/cp949text.h"
#include "tests/support/formcontrols.h"
#include "tests/support/privatesettings.h"
#include "tests/support/screenoracle.h"
#include "tests/ui/formfixture.h"
#include "ui/gradientdialog.h"
#include "ui/keptlinesdialog.h"

namespace {

// The main window's designed place (Unit1.ui): its frame's top-left corner.
constexpr QPoint kDesignedPlace(439, 172);

// Why a window does not lie on its screen, or nothing when it does.
QString OffScreen(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    return LiesOnScreen(frame, *window.screen())
               ? QString()
               : window.windowTitle() + ": " + Describe(frame, *window.screen());
}

// What `check` said of the next modal window of type T, which `open` opens; `prepare` acts on
// the window first, and the window is closed after the check.
template <class T>
QString CheckModal(const std::function<void()>& open, const std::function<QString(T*)>& check) {
    // Shared with the answer, which outlives a failed test.
    auto said = std::make_shared<QString>(QStringLiteral("the window never showed"));
    WhenModalShows<T>([said, check](T* window) {
        *said = check(window);
        window->close();
    });
    open();
    return *said;
}

// Shows the colour dialog's part for defining custom colours and waits until the window has
// grown by it.
QString ExpandAndCheck(ColorDialogWindow* window) {
    const int narrow = window->width();
    window->ShowCustomPart();
    if (!QTest::qWaitFor([&] { return window->width() > narrow; })) {
        return QStringLiteral("the colour dialog did not grow");
    }
    return OffScreen(*window);
}

// Whether the widget shows whole in the scroll area's viewport.
bool InView(const QScrollArea& area, const QWidget& widget) {
    const QRect place(widget.mapTo(area.viewport(), QPoint(0, 0)), widget.size());
    return area.viewport()->rect().contains(place);
}

// The gradient dialog with eight colours: off the screen, or its rows scrolling otherwise than
// PLACEMENT_ROWS_SCROLL says, or not following the focus.
QString EightColoursOnScreen(TGradientDialog* dialog) {
    if (!QTest::qWaitForWindowActive(dialog)) {
        return QStringLiteral("the gradient dialog did not become active");
    }
    const TColor stops[] = {clRed, clYellow, clLime, clAqua, clBlue, clFuchsia, clWhite, clBlack};
    while (dialog->StopRows().Count() < 8) {
        dialog->StopRows().RowAt(0).add->click();
    }
    for (int i = 0; i < 8; ++i) {
        dialog->SetStop(i, stops[i]);
    }
    QTest::qWait(200);
    const QString off = OffScreen(*dialog);
    if (!off.isEmpty()) {
        return off;
    }
    const bool scrolls = Controls(dialog).ChoicesArea()->verticalScrollBar()->isVisible();
    if (scrolls != (qEnvironmentVariableIntValue("PLACEMENT_ROWS_SCROLL") == 1)) {
        return QStringLiteral("the rows scroll: %1").arg(scrolls);
    }
    for (const auto& [key, widget] :
         {std::pair{Qt::Key_E, static_cast<QWidget*>(Controls(dialog).EndColorBox())},
          std::pair{Qt::Key_P, static_cast<QWidget*>(Controls(dialog).PresetBox())},
          std::pair{Qt::Key_T, static_cast<QWidget*>(Controls(dialog).StepsEdit())}}) {
        QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
        if (!QTest::qWaitFor([target = widget] { return target->hasFocus(); }) ||
            !InView(*Controls(dialog).ChoicesArea(), *widget)) {
            return widget->objectName() + QStringLiteral(" is not in view with the focus");
        }
    }
    return {};
}

}  // namespace

// Every window of the program lies on the screen. Run on a laptop's 1366x768 at a scale factor of
// 1.5, where the main window's designed place lies partly off the screen, and on 1280x800, where
// it fits (PLACEMENT_DESIGNED_PLACE_FITS says which).
class PlacementTest : public QObject {
    Q_OBJECT

    static QScreen* Screen() { return Form1->screen(); }

  private slots:
    void init() { CreateMainForm(); }
    void cleanup() { DestroyMainForm(); }

    void theMainWindowKeepsItsDesignedPlaceWhereItFitsAndMovesTheLeastElsewhere() {
        const QRect frame = Form1->frameGeometry();
        QVERIFY2(OffScreen(*Form1).isEmpty(), qPrintable(OffScreen(*Form1)));
        QCOMPARE(Form1->size(), QSize(529, 26));
        const bool fits = LiesOnScreen(QRect(kDesignedPlace, frame.size()), *Screen());
        QCOMPARE(fits, qEnvironmentVariableIntValue("PLACEMENT_DESIGNED_PLACE_FITS") == 1);
        if (fits) {
            QCOMPARE(frame.topLeft(), kDesignedPlace);
            return;
        }
        QCOMPARE(frame.top(), kDesignedPlace.y());
        QVERIFY(frame.left() < kDesignedPlace.x());
        QVERIFY2(!LiesOnScreen(frame.translated(1, 0), *Screen()),
                 "a pixel nearer its designed place would still fit");
    }

    void theGradientDialogOfALongLineLiesOnTheScreen() {
        Controls(Form1).RichEdit()->setFocus();
        TypeText(Controls(Form1).RichEdit(), QString(100, QChar(u'가')));
        QCOMPARE(
            CheckModal<TGradientDialog>([] { Controls(Form1).N5()->Click(); },
                                        [](TGradientDialog* dialog) { return OffScreen(*dialog); }),
            QString());
    }

    // On a short screen the rows of choices scroll, and a row the keyboard goes to comes into
    // view; elsewhere the dialog shows them all (PLACEMENT_ROWS_SCROLL says which).
    void theGradientDialogOfEightColoursLiesOnTheScreen() {
        Controls(Form1).RichEdit()->setFocus();
        TypeText(Controls(Form1).RichEdit(), QString(100, QChar(u'가')));
        QCOMPARE(CheckModal<TGradientDialog>([] { Controls(Form1).N5()->Click(); },
                                             EightColoursOnScreen),
                 QString());
    }

    void theColourDialogGrownFromTheGradientDialogLiesOnTheScreen() {
        Controls(Form1).RichEdit()->setFocus();
        TypeText(Controls(Form1).RichEdit(), "abc");
        QCOMPARE(CheckModal<TGradientDialog>([] { Controls(Form1).N5()->Click(); },
                                             [](TGradientDialog* dialog) {
                                                 return CheckModal<ColorDialogWindow>(
                                                     [dialog] {
                                                         Controls(dialog).EndColorButton()->click();
                                                     },
                                                     ExpandAndCheck);
                                             }),
                 QString());
    }

    void theColourDialogGrownFromTheMainWindowLiesOnTheScreen() {
        QCOMPARE(CheckModal<ColorDialogWindow>([] { Controls(Form1).btnColor()->click(); },
                                               ExpandAndCheck),
                 QString());
    }

    void theKeptLinesDialogAndItsQuestionLieOnTheScreen() {
        const std::string line = "[charname:" + Repeat(kHangul, 100) + ";1 0 0]";
        Form1->Settings().PutKeptLine({"긴 줄", line});
        QCOMPARE(CheckModal<TKeptLinesDialog>(
                     [] { Controls(Form1).N11()->Click(); },
                     [](TKeptLinesDialog* dialog) {
                         const QString dialogOff = OffScreen(*dialog);
                         const QString questionOff = CheckModal<QMessageBox>(
                             [dialog] { Controls(dialog).DeleteButton()->click(); },
                             [](QMessageBox* box) { return OffScreen(*box); });
                         return dialogOff + questionOff;
                     }),
                 QString());
    }

    void theNameQuestionLiesOnTheScreen() {
        Controls(Form1).RichEdit()->setFocus();
        TypeText(Controls(Form1).RichEdit(), QString(100, QChar(u'가')));
        QCOMPARE(CheckModal<QInputDialog>([] { Controls(Form1).N10()->Click(); },
                                          [](QInputDialog* dialog) { return OffScreen(*dialog); }),
                 QString());
    }

    void theHelpMessageLiesOnTheScreen() {
        QCOMPARE(CheckModal<QMessageBox>([] { Controls(Form1).BtnHelp()->click(); },
                                         [](QMessageBox* box) { return OffScreen(*box); }),
                 QString());
    }
};

int main(int argc, char** argv) {
    UsePrivateSettingsFolder();
    TApplication application(argc, argv);
    PlacementTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "placement_test.moc"
