// SPDX-License-Identifier: GPL-3.0-or-later
#include <QMessageBox>
#include <QScreen>
#include <QTest>

#include <functional>
#include <memory>

#include "platform/application/application.h"
#include "platform/colordialog/colordialogwindow.h"
#include "tests/support/privatesettings.h"
#include "tests/support/screenoracle.h"
#include "tests/ui/formfixture.h"
#include "ui/gradientdialog.h"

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
        Form1->RichEdit->setFocus();
        TypeText(Form1->RichEdit, QString(100, QChar(u'가')));
        QCOMPARE(
            CheckModal<TGradientDialog>([] { Form1->N5->Click(); },
                                        [](TGradientDialog* dialog) { return OffScreen(*dialog); }),
            QString());
    }

    void theColourDialogGrownFromTheGradientDialogLiesOnTheScreen() {
        Form1->RichEdit->setFocus();
        TypeText(Form1->RichEdit, "abc");
        QCOMPARE(CheckModal<TGradientDialog>([] { Form1->N5->Click(); },
                                             [](TGradientDialog* dialog) {
                                                 return CheckModal<ColorDialogWindow>(
                                                     [dialog] { dialog->EndColorButton->click(); },
                                                     ExpandAndCheck);
                                             }),
                 QString());
    }

    void theColourDialogGrownFromTheMainWindowLiesOnTheScreen() {
        QCOMPARE(CheckModal<ColorDialogWindow>([] { Form1->btnColor->click(); }, ExpandAndCheck),
                 QString());
    }

    void theHelpMessageLiesOnTheScreen() {
        QCOMPARE(CheckModal<QMessageBox>([] { Form1->BtnHelp->click(); },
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
