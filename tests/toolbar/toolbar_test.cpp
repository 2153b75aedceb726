// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QComboBox>
#include <QIcon>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QWidget>

#include <memory>
#include <stdexcept>

#include "platform/application/application.h"
#include "platform/toolbar/imagelist.h"
#include "platform/toolbar/toolbar.h"
#include "tests/toolbar/pictures.h"
#include "tests/toolbar/toolbartests.h"
#include "ui_toolbarform.h"

namespace {

// A window holding a bar laid out like the program's: a button, a combo box, a separator, a
// text field and two buttons; the image list is created after the bar, as in the form.
struct BarWindow {
    // Owns everything below: the bar and the image list are children of the window, and the
    // controls are children of the bar. The plain pointers stay valid until this struct goes,
    // unless a test deletes a widget itself.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    TToolBar* bar = nullptr;
    TToolButton* colorButton = nullptr;
    QComboBox* box = nullptr;
    TToolButton* separator = nullptr;
    QTextEdit* field = nullptr;
    TToolButton* copyButton = nullptr;
    TToolButton* helpButton = nullptr;
    TImageList* images = nullptr;

    // The order of creation is the order of the items on the bar, so moving a line that creates a
    // control changes the layout the tests expect.
    BarWindow() {
        window->resize(529, 40);
        bar = new TToolBar(window.get());
        bar->setGeometry(0, 0, 529, 22);
        // At this point no object bears the name yet. The list gets it at the end of the
        // constructor, so the icon tests also prove that the bar finds a list that comes later.
        bar->SetImages(QStringLiteral("ImageList1"));
        bar->SetAutoSize(true);
        bar->SetFlat(true);
        bar->SetShowHint(true);
        colorButton = Button(0, QStringLiteral("색상"));
        box = new QComboBox(bar);
        box->setGeometry(23, 0, 114, 30);  // the bar gives it the button height
        separator = new TToolButton(bar);
        // 137 is the left edge after the button and the combo box, 23 + 114. The width of 8 is
        // kept by the bar, while the height follows its button height.
        separator->setGeometry(137, 0, 8, 22);
        separator->SetImageIndex(0);  // never drawn
        separator->SetStyle(TToolButton::tbsSeparator);
        field = new QTextEdit(bar);
        // Without this the text field would take Tab as typed text, and the focus test could not
        // tab out of it.
        field->setTabChangesFocus(true);
        field->setGeometry(145, 0, 336, 22);
        copyButton = Button(1, QStringLiteral("복사"));
        helpButton = Button(2, QStringLiteral("도움말"));
        images = new TImageList(window.get());
        images->setObjectName(QStringLiteral("ImageList1"));
        // The indexes given to the buttons above point into this list: 0 is the colour grid, 1 the
        // copy image and 2 the help image.
        images->SetFiles(kToolBarImages);
    }

    // Sets no geometry: the size of such a button comes from the bar, 23 by 22 unless a test
    // changes it. Each call adds the button after the children made so far.
    TToolButton* Button(int image, const QString& hint) {
        auto* button = new TToolButton(bar);
        button->SetImageIndex(image);
        button->SetHint(hint);
        return button;
    }

    // Returns false when the window is not exposed in time, so callers wrap it in QVERIFY. Changes
    // made to the bar before this call test the first layout, changes after it test a new one.
    bool Show() {
        window->show();
        return QTest::qWaitForWindowExposed(window.get());
    }
};

// rgb() reports full opacity whatever the alpha, so the result can be compared with the rgb() of a
// drawn pixel.
QRgb BackgroundOf(const QWidget* widget) {
    return widget->palette().color(QPalette::Window).rgb();
}

// The pixels of a widget's drawing that are not its background.
int DrawnPixels(QWidget* widget) {
    // The background comes from the palette and not from a sample pixel, so a widget that draws
    // nothing but its background counts 0.
    const QRgb background = BackgroundOf(widget);
    return CountPixels(widget->grab().toImage(),
                       [background](QColor c) { return c.rgb() != background; });
}

// Whether some `cell` × `cell` block of device pixels, aligned with the logical pixels, holds
// more than one colour.
bool HasDetailFinerThan(int cell, const QImage& image, QRect area) {
    // bottom() and right() are the last pixels inside the area, hence the + 1; a partial block at
    // the edge is left out. With a cell of 1 a block is a single pixel, so the answer is then
    // false.
    for (int y = area.top(); y + cell <= area.bottom() + 1; y += cell) {
        for (int x = area.left(); x + cell <= area.right() + 1; x += cell) {
            // Walks the block row by row, comparing each pixel with the block's top left one. With
            // a cell of 2, i = 3 is the pixel one to the right and one down.
            for (int i = 0; i < cell * cell; ++i) {
                if (image.pixel(x + i % cell, y + i / cell) != image.pixel(x, y)) {
                    return true;
                }
            }
        }
    }
    return false;
}

void Settle() {
    // A null receiver means any object. The waiting layout requests are delivered at once, so a
    // test can read the new places without running the event loop for other events.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// Each left edge is the sum of the widths before it, and the last button ends at 527. The combo
// box is 22 high here although BarWindow asks for 30.
const QList<QRect> kDesignedPlaces = {
    {0, 0, 23, 22},    {23, 0, 114, 22}, {137, 0, 8, 22},
    {145, 0, 336, 22}, {481, 0, 23, 22}, {504, 0, 23, 22},
};

// The order must match kDesignedPlaces, since the two lists are compared index by index.
QList<QRect> PlacesOf(const BarWindow& w) {
    return {w.colorButton->geometry(), w.box->geometry(),        w.separator->geometry(),
            w.field->geometry(),       w.copyButton->geometry(), w.helpButton->geometry()};
}

class ToolBarTest : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test calls this before each test function. Errors shown through the application land in
    // the list instead of on the screen, and clearing it keeps one test's messages out of the
    // next.
    void init() {
        TApplication::SetExceptionPresenter([this](const QString& text) { shown_ << text; });
        shown_.clear();
    }

    void placesItsChildrenInTheirCreationOrder() {
        BarWindow w;
        QVERIFY(w.Show());
        QCOMPARE(PlacesOf(w), kDesignedPlaces);
        QCOMPARE(w.bar->geometry(), QRect(0, 0, 529, 22));
        QCOMPARE(w.bar->RowCount(), 1);
    }

    void aRaisedChildKeepsItsPlace() {
        BarWindow w;
        // raise() moves the button to the end of the parent's list of children, so a bar that laid
        // out its items in that list's order would now put it last.
        w.colorButton->raise();
        QVERIFY(w.Show());
        QCOMPARE(PlacesOf(w), kDesignedPlaces);
    }

    void followsTheWidthOfItsParent() {
        BarWindow w;
        QVERIFY(w.Show());
        w.window->resize(900, 40);
        QCOMPARE(w.bar->geometry(), QRect(0, 0, 900, 22));
        QCOMPARE(PlacesOf(w), kDesignedPlaces);

        // The separator ends at 145 and still fits in the first row. The field would end at 481,
        // so it takes row 1 alone although it is wider than the bar, and the two buttons go to row
        // 2. Three rows of 22 make the height 66.
        w.window->resize(300, 40);
        QCOMPARE(w.bar->width(), 300);
        QCOMPARE(w.bar->RowCount(), 3);
        QCOMPARE(w.bar->height(), 66);
        QCOMPARE(w.field->geometry(), QRect(0, 22, 336, 22));
        QCOMPARE(w.copyButton->geometry(), QRect(0, 44, 23, 22));
        QCOMPARE(w.helpButton->geometry(), QRect(23, 44, 23, 22));

        // Going back to the first width must give back the first places: nothing from the narrow
        // layout may remain.
        w.window->resize(529, 40);
        QCOMPARE(w.bar->geometry(), QRect(0, 0, 529, 22));
        QCOMPARE(PlacesOf(w), kDesignedPlaces);
    }

    void heightStaysWithoutAutoSize() {
        BarWindow w;
        // Automatic sizing goes off before the resize, so that the height of 30 can stand. The
        // items still wrap into three rows; just the bar's height no longer follows them.
        w.bar->SetAutoSize(false);
        w.bar->resize(529, 30);
        QVERIFY(w.Show());
        w.window->resize(300, 40);
        QCOMPARE(w.bar->RowCount(), 3);
        QCOMPARE(w.bar->height(), 30);
    }

    void aBarThatDoesNotWrapKeepsOneRow() {
        BarWindow w;
        w.bar->SetWrapable(false);
        QVERIFY(w.Show());
        w.window->resize(300, 40);
        QCOMPARE(w.bar->RowCount(), 1);
        QCOMPARE(w.bar->height(), 22);
        QCOMPARE(PlacesOf(w), kDesignedPlaces);
    }

    void aHiddenChildTakesNoPlace() {
        BarWindow w;
        QVERIFY(w.Show());
        w.box->hide();
        // The new layout comes with a posted request, so it has to be delivered before the places
        // are read. Without the box, 114 wide, the separator moves from 137 to 23 and the field
        // from 145 to 31.
        Settle();
        QCOMPARE(w.separator->geometry(), QRect(23, 0, 8, 22));
        QCOMPARE(w.field->geometry(), QRect(31, 0, 336, 22));
        w.box->show();
        Settle();
        QCOMPARE(PlacesOf(w), kDesignedPlaces);
    }

    void aChildAddedLaterGoesAtTheEnd() {
        BarWindow w;
        QVERIFY(w.Show());
        auto* extra = new TToolButton(w.bar);
        // A child created after its parent is shown stays hidden until it is shown itself, and a
        // hidden child gets no place on the bar.
        extra->show();
        Settle();
        QCOMPARE(extra->geometry(), QRect(0, 22, 23, 22));  // 527 + 23 > 529: a second row
        QCOMPARE(w.bar->height(), 44);
        // Deleting the button must give its row back, so the bar shrinks from 44 to 22.
        delete extra;
        Settle();
        QCOMPARE(w.bar->height(), 22);
    }

    void aResizedControlMovesTheItemsAfterIt() {
        BarWindow w;
        QVERIFY(w.Show());
        // The box becomes 14 narrower, and each item after it moves left by 14: the separator from
        // 137 to 123, the last button from 504 to 490.
        w.box->resize(100, 22);
        Settle();
        QCOMPARE(w.separator->geometry(), QRect(123, 0, 8, 22));
        QCOMPARE(w.helpButton->geometry(), QRect(490, 0, 23, 22));
    }

    void buttonSizeComesFromTheBar() {
        BarWindow w;
        // Three buttons of 30 with the other items need 548, which would wrap at the usual 529.
        w.window->resize(700, 40);
        w.bar->SetButtonWidth(30);
        w.bar->SetButtonHeight(26);
        QVERIFY(w.Show());
        QCOMPARE(w.colorButton->geometry(), QRect(0, 0, 30, 26));
        QCOMPARE(w.box->geometry(), QRect(30, 0, 114, 26));
        QCOMPARE(w.separator->geometry(), QRect(144, 0, 8, 26));
        QCOMPARE(w.bar->height(), 26);
    }

    void neitherTheBarNorItsButtonsTakeTheFocus() {
        BarWindow w;
        QVERIFY(w.Show());
        // A widget has the keyboard focus only in an active window; without the wait focusWidget()
        // could be null when the first key is sent.
        w.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
        QCOMPARE(w.bar->focusPolicy(), Qt::NoFocus);
        for (TToolButton* button : {w.colorButton, w.separator, w.copyButton, w.helpButton}) {
            QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        }
        // The chain holds just the box and the field: Tab goes from one to the other and wraps
        // round, and Backtab goes the other way. Neither the buttons nor the separator is a stop
        // on the way.
        w.box->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.field);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.box);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), w.field);

        // The click must leave the focus in the text field.
        QTest::mouseClick(w.copyButton, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), w.field);
    }

    void hintsAreToolTipsWhileTheBarShowsThem() {
        BarWindow w;
        QVERIFY(w.Show());
        QCOMPARE(w.colorButton->toolTip(), QStringLiteral("색상"));
        QCOMPARE(w.helpButton->toolTip(), QStringLiteral("도움말"));
        w.bar->SetShowHint(false);
        QVERIFY(w.colorButton->toolTip().isEmpty());
        w.bar->SetShowHint(true);
        w.colorButton->SetHint(QStringLiteral("다른 색"));
        QCOMPARE(w.colorButton->toolTip(), QStringLiteral("다른 색"));
        QVERIFY(w.separator->toolTip().isEmpty());
    }

    void captionsAreKeptButNotShown() {
        BarWindow w;
        // The caption comes back with its ampersand, and the button's own text stays empty until
        // the bar shows captions.
        w.colorButton->SetCaption(QStringLiteral("&btnColor"));
        QVERIFY(w.Show());
        QCOMPARE(w.colorButton->Caption(), QStringLiteral("&btnColor"));
        QVERIFY(w.colorButton->text().isEmpty());
        QCOMPARE(w.colorButton->toolButtonStyle(), Qt::ToolButtonIconOnly);
        w.bar->SetShowCaptions(true);
        QCOMPARE(w.colorButton->text(), QStringLiteral("&btnColor"));
        QCOMPARE(w.colorButton->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    }

    void flatButtonsAreRaisedOnlyUnderTheMouse() {
        BarWindow w;
        QVERIFY(w.Show());
        QVERIFY(w.colorButton->autoRaise());
        w.bar->SetFlat(false);
        QVERIFY(!w.colorButton->autoRaise());
    }

    void buttonsShowTheImagesOfTheListNamedByTheBar() {
        BarWindow w;
        QVERIFY(w.Show());
        QCOMPARE(w.bar->ImageList(), w.images);
        // QIcon has no comparison of its own; equal cache keys mean that both are the same icon.
        QCOMPARE(w.colorButton->icon().cacheKey(), w.images->Icon(0).cacheKey());
        QCOMPARE(w.copyButton->icon().cacheKey(), w.images->Icon(1).cacheKey());
        QCOMPARE(w.helpButton->icon().cacheKey(), w.images->Icon(2).cacheKey());
        QCOMPARE(w.colorButton->iconSize(), QSize(16, 16));

        // Replaces the files in reverse order, so index 2 now means the colour grid. The button
        // must pick up the new icon by itself, without its index being set again.
        w.images->SetFiles({kToolBarImages[2], kToolBarImages[1], kToolBarImages[0]});
        QCOMPARE(w.helpButton->icon().cacheKey(), w.images->Icon(2).cacheKey());
        w.helpButton->SetImageIndex(0);
        QCOMPARE(w.helpButton->icon().cacheKey(), w.images->Icon(0).cacheKey());
    }

    void aListThatCannotBeFoundLeavesTheButtonsBlank() {
        BarWindow w;
        // An unknown name is no error: the bar reports no list and the buttons have no icon.
        // Setting a good name brings the icons back at once, with no new layout in between.
        w.bar->SetImages(QStringLiteral("NoSuchList"));
        QVERIFY(w.Show());
        QVERIFY(w.bar->ImageList() == nullptr);
        QVERIFY(w.colorButton->icon().isNull());
        w.bar->SetImages(QStringLiteral("ImageList1"));
        QCOMPARE(w.colorButton->icon().cacheKey(), w.images->Icon(0).cacheKey());
    }

    void buttonImagesAreSharpAtTheScreensScale() {
        BarWindow w;
        QVERIFY(w.Show());
        const qreal scale = w.colorButton->devicePixelRatioF();
        if (scale != qRound(scale)) {
            QSKIP("a picture on the pixel grid stays sharp at whole scale factors only");
        }
        QTest::mouseMove(w.window->windowHandle(), QPoint(5, 35));  // a flat button shows no panel
        // The move reaches the button through the event loop, so the check is repeated until it
        // holds or times out.
        QTRY_VERIFY(!w.colorButton->underMouse());
        const QImage drawn = w.colorButton->grab().toImage();
        // The grabbed image is measured in device pixels: at scale 2 it is 46 by 44.
        QCOMPARE(drawn.size(), QSize(23, 22) * scale);
        // The icon sits in the middle of the button; its empty centre shows what is behind.
        const QRect icon(QPoint(3, 3) * scale, QSize(16, 16) * scale);
        // At scale 2 the icon starts at (6, 6) and this reads the pixel at (22, 22).
        const QRgb behind = drawn.pixel(icon.topLeft() + QPoint(8, 8) * scale);
        const auto foreign = [behind](QColor c) {
            // A pixel blended from two colours at an edge is neither the background nor a colour
            // of the picture, so smoothing shows up in the count.
            return c.rgb() != behind && !IsColorGridColor(c.rgba());
        };
        QCOMPARE(CountPixels(drawn, foreign, icon), 0);
        // A button without a picture would also pass the count above, so one pixel known to be red
        // proves that the image is there.
        QCOMPARE(QColor::fromRgba(drawn.pixel(icon.topLeft() + QPoint(2, 2) * scale)),
                 QColor(Qt::red));

        // Drawn at the screen's resolution, not enlarged: the round edge of the help image
        // has detail finer than one logical pixel.
        if (scale >= 2) {
            // Both buttons have the same size, so the icon's rectangle found above holds here too.
            // At scale 1 a block would be one pixel and could show no detail.
            const QImage help = w.helpButton->grab().toImage();
            QVERIFY(HasDetailFinerThan(int(scale), help, icon));
        }
    }

    void aClickRaisesOnClickOnce() {
        BarWindow w;
        QVERIFY(w.Show());
        QSignalSpy clicks(w.copyButton, &TToolButton::OnClick);
        QTest::mouseClick(w.copyButton, Qt::LeftButton);
        QCOMPARE(clicks.count(), 1);
        // The signal's argument is the button that was clicked.
        QCOMPARE(clicks.at(0).at(0).value<QObject*>(), w.copyButton);
        QTest::mouseClick(w.copyButton, Qt::RightButton);
        QCOMPARE(clicks.count(), 1);
    }

    void aFailingHandlerIsShownAndGoesNoFurther() {
        BarWindow w;
        QVERIFY(w.Show());
        int calls = 0;
        // The handler throws in the middle of the button's click, and the exception must stop
        // before it reaches the test's own call of mouseClick.
        connect(w.helpButton, &TToolButton::OnClick, w.helpButton, [&calls](QObject*) {
            ++calls;
            throw std::runtime_error("Unable to show the help");
        });
        QTest::mouseClick(w.helpButton, Qt::LeftButton);
        QCOMPARE(calls, 1);
        // The message arrives through the presenter set in init(), with a full stop added to the
        // text that was thrown.
        QCOMPARE(shown_, QStringList{QStringLiteral("Unable to show the help.")});
        // The failure must not leave the button pressed; the second click shows that it still
        // works.
        QVERIFY(!w.helpButton->isDown());
        QTest::mouseClick(w.helpButton, Qt::LeftButton);
        QCOMPARE(calls, 2);
    }

    void aSeparatorCannotBeClickedAndDrawsNoImage() {
        BarWindow w;
        QVERIFY(w.Show());
        QSignalSpy clicks(w.separator, &TToolButton::OnClick);
        QSignalSpy pressed(w.separator, &QAbstractButton::pressed);
        QTest::mouseClick(w.separator, Qt::LeftButton);
        QCOMPARE(pressed.count(), 0);
        // click() bypasses the mouse, so this checks that the separator itself raises nothing, not
        // just that mouse events miss it.
        w.separator->click();
        QCOMPARE(clicks.count(), 0);
        QVERIFY(w.separator->icon().isNull());
        QVERIFY(w.separator->testAttribute(Qt::WA_TransparentForMouseEvents));

        const QImage drawn = w.separator->grab().toImage();
        // The separator was given image 0, the colour grid, so its colours would appear here if it
        // were drawn. Black and light grey are left out, since a separator line may have them too.
        const auto imageColor = [](QColor c) {
            return c.rgb() != qRgb(0, 0, 0) && c.rgb() != qRgb(192, 192, 192) &&
                   IsColorGridColor(c.rgb());
        };
        QCOMPARE(CountPixels(drawn, imageColor), 0);
        // At scale 1 the separator has 8 × 22 = 176 pixels, so the line must colour at least 1 and
        // fewer than 58.
        const int line = DrawnPixels(w.separator);
        QVERIFY2(line > 0, "the separator line");
        QVERIFY2(line < drawn.width() * drawn.height() / 3, "a thin line");
    }

    void aSeparatorOnARowBreakIsNotDrawn() {
        BarWindow w;
        QVERIFY(w.Show());
        // The separator would end at 145, past 140, so it falls on the break before the field and
        // must leave its area blank.
        w.window->resize(140, 40);
        QCOMPARE(w.field->geometry(), QRect(0, 22, 336, 22));
        QCOMPARE(DrawnPixels(w.separator), 0);
        w.window->resize(529, 40);
        QVERIFY(DrawnPixels(w.separator) > 0);
    }

    void aFormDescriptionBuildsTheBar() {
        QWidget form;
        Ui::ToolBarForm ui;
        // Here setupUi creates the objects and sets their properties, so the bar must come out
        // right from a form description as it does from the calls in BarWindow.
        ui.setupUi(&form);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(ui.Bar->geometry(), QRect(0, 0, 300, 22));
        QVERIFY(ui.Gap->IsSeparator());
        QCOMPARE(ui.Last->Style(), TToolButton::tbsButton);
        QCOMPARE(ui.Gap->geometry(), QRect(137, 0, 8, 22));
        QCOMPARE(ui.Last->geometry(), QRect(145, 0, 23, 22));
        QCOMPARE(ui.First->toolTip(), QStringLiteral("도움말"));
        QCOMPARE(ui.First->icon().cacheKey(), ui.Pictures->Icon(2).cacheKey());
        QVERIFY(ui.Gap->icon().isNull());
        QCOMPARE(ui.Bar->EdgeInner(), TToolBar::esNone);
        QCOMPARE(ui.Pictures->Count(), 4);
    }

    void aSeparatorWithoutAGeometryIsEightPixelsWide() {
        TToolBar bar;
        auto* gap = new TToolButton(&bar);
        // No geometry is set, so the 8 expected below is the separator's own default; in BarWindow
        // the test supplies that width.
        gap->SetStyle(TToolButton::tbsSeparator);
        auto* after = new TToolButton(&bar);
        bar.resize(200, 22);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QCOMPARE(gap->width(), 8);
        QCOMPARE(after->x(), 8);
    }

  private:
    // Messages given to the exception presenter since the current test began.
    QStringList shown_;
};

}  // namespace

// The caller takes ownership of the object.
QObject* NewToolBarTest() {
    return new ToolBarTest;
}

#include "toolbar_test.moc"
