// SPDX-License-Identifier: GPL-3.0-or-later
#include <QIcon>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>

#include "platform/toolbar/imagelist.h"
#include "tests/toolbar/pictures.h"
#include "tests/toolbar/toolbartests.h"

namespace {

// Checks the image list through the icons it hands out, and the program's icon straight from the
// resources. Icons are rendered to pixmaps at a stated pixel ratio, so the results do not hang on
// the screen in use, and then judged by single pixels or by counts of pixels of a kind. Qt Test
// runs each private slot as a test, feeding it the rows of the slot with the same name and "_data"
// where there is one.
class ImageListTest : public QObject {
    Q_OBJECT
  private slots:
    void loadsAllFourImages() {
        TImageList list;
        list.SetFiles(kToolBarImages);
        QCOMPARE(list.Count(), 4);
        QCOMPARE(list.ImageSize(), QSize(16, 16));
        for (int i = 0; i < list.Count(); ++i) {
            const QIcon icon = list.Icon(i);
            QVERIFY2(!icon.isNull(), qPrintable(kToolBarImages[i]));
            const QPixmap drawing = icon.pixmap(QSize(16, 16), 1.0);
            QCOMPARE(drawing.size(), QSize(16, 16));
            // More than 60 of 256 pixels, which tells a drawn image from a blank pixmap of the
            // right size.
            QVERIFY2(CountPixels(drawing.toImage(), IsOpaque) > 60, qPrintable(kToolBarImages[i]));
        }
    }

    void hasNoImageOutsideItsRange() {
        TImageList list;
        list.SetFiles(kToolBarImages);
        // Valid indexes run from 0 to 3; these two lie just outside, and an empty list has none.
        QVERIFY(list.Icon(-1).isNull());
        QVERIFY(list.Icon(4).isNull());
        QVERIFY(TImageList().Icon(0).isNull());
    }

    void givesTheSameIconEachTime() {
        TImageList list;
        list.SetFiles(kToolBarImages);
        // Copies of one QIcon share a cache key, so equal keys show that the list keeps its icon
        // instead of building a new one at each call.
        QCOMPARE(list.Icon(1).cacheKey(), list.Icon(1).cacheKey());
        QVERIFY(list.Icon(1).cacheKey() != list.Icon(2).cacheKey());
    }

    void newFilesReplaceTheImagesAndAreAnnounced() {
        TImageList list;
        list.SetFiles(kToolBarImages);
        const qint64 before = list.Icon(0).cacheKey();
        // Attached after the first SetFiles, so the one signal counted belongs to the replacement.
        QSignalSpy changed(&list, &TImageList::Changed);
        list.SetFiles({kToolBarImages[2]});
        QCOMPARE(changed.count(), 1);
        QCOMPARE(list.Count(), 1);
        // Index 0 now holds another picture, so an icon kept from the old files would show here by
        // its key.
        QVERIFY(list.Icon(0).cacheKey() != before);
        QVERIFY(list.Icon(1).isNull());
    }

    void aMissingFileGivesAnEmptyIcon() {
        TImageList list;
        list.SetFiles({QStringLiteral(":/images/no-such-image.svg")});
        // A file that cannot be loaded still takes up an index; it merely gives a null icon.
        QCOMPARE(list.Count(), 1);
        QVERIFY(list.Icon(0).isNull());
        QVERIFY(list.Icon(0).pixmap(16, 16).isNull());
    }

    void picturesShowWhatTheyAreMeantTo() {
        TImageList list;
        list.SetFiles(kToolBarImages);
        // ARGB32 holds colours not multiplied by alpha, so pixels can be compared with plain
        // colour values.
        const QImage grid = list.Icon(0)
                                .pixmap(QSize(16, 16), 1.0)
                                .toImage()
                                .convertToFormat(QImage::Format_ARGB32);
        // The points lie 5 pixels apart, at 2, 7 and 12, one inside each coloured cell. The centre
        // is checked apart for transparency, and {0, 0} is the black corner.
        const struct {
            QPoint at;
            QRgb color;
        } cells[] = {
            {{2, 2}, qRgb(255, 0, 0)},    {{7, 2}, qRgb(255, 255, 0)},
            {{12, 2}, qRgb(0, 0, 255)},   {{2, 7}, qRgb(192, 192, 192)},
            {{12, 7}, qRgb(0, 0, 0)},     {{2, 12}, qRgb(0, 192, 0)},
            {{7, 12}, qRgb(0, 255, 255)}, {{12, 12}, qRgb(255, 0, 255)},
            {{0, 0}, qRgb(0, 0, 0)},
        };
        for (const auto& cell : cells) {
            QCOMPARE(QColor::fromRgba(grid.pixel(cell.at)), QColor::fromRgba(cell.color));
        }
        QCOMPARE(qAlpha(grid.pixel(7, 7)), 0);  // the empty centre

        // The other pictures are judged by how many pixels have roughly the right hue, out of 256,
        // which leaves room for blended edges.
        const QImage copy = list.Icon(1).pixmap(QSize(16, 16), 1.0).toImage();
        QVERIFY(CountPixels(copy, IsGreyish) > 30);
        QVERIFY(CountPixels(copy, IsGreenish) > 20);
        const QImage help = list.Icon(2).pixmap(QSize(16, 16), 1.0).toImage();
        QVERIFY(CountPixels(help, IsBluish) > 80);
        QVERIFY(CountPixels(help, IsWhitish) > 10);
        const QImage window = list.Icon(3).pixmap(QSize(16, 16), 1.0).toImage();
        QVERIFY(CountPixels(window, IsGreenish) > 15);
        QVERIFY(CountPixels(window, IsBluish) > 10);
    }

    void imagesAreDrawnSharpAtEveryScale_data() {
        QTest::addColumn<qreal>("scale");
        QTest::newRow("1x") << 1.0;
        QTest::newRow("1.5x") << 1.5;
        QTest::newRow("2x") << 2.0;
        QTest::newRow("3x") << 3.0;
    }

    void imagesAreDrawnSharpAtEveryScale() {
        QFETCH(qreal, scale);
        TImageList list;
        list.SetFiles(kToolBarImages);
        const QPixmap drawing = list.Icon(0).pixmap(QSize(16, 16), scale);
        // The pixmap is larger in pixels but not in layout: at 1.5 it has 24 by 24 pixels and
        // still covers 16 by 16.
        QCOMPARE(drawing.size(), QSize(16, 16) * scale);
        QCOMPARE(drawing.devicePixelRatio(), scale);
        // Edges meet pixel borders at whole scales alone. At 1.5 an edge at 5 falls on 7.5 and is
        // blended, so stray colours are allowed there.
        if (scale == qRound(scale)) {
            const QImage image = drawing.toImage();
            QCOMPARE(CountPixels(image, [](QColor c) { return !IsColorGridColor(c.rgba()); }), 0);
        }
    }

    void disabledImagesAreDrawnApart() {
        TImageList list;
        list.SetFiles(kToolBarImages);
        const QImage normal = list.Icon(0).pixmap(QSize(16, 16), 1.0, QIcon::Normal).toImage();
        const QImage disabled = list.Icon(0).pixmap(QSize(16, 16), 1.0, QIcon::Disabled).toImage();
        QCOMPARE(disabled.size(), QSize(16, 16));
        QVERIFY(normal != disabled);
    }

    void programIconRendersAtItsSizes_data() {
        QTest::addColumn<int>("size");
        for (int size : {16, 24, 32, 48}) {
            QTest::addRow("%d", size) << size;
        }
    }

    void programIconRendersAtItsSizes() {
        QFETCH(int, size);
        const QIcon icon(QStringLiteral(":/MAINICON"));
        QVERIFY(!icon.isNull());
        const QImage image = icon.pixmap(QSize(size, size), 1.0).toImage();
        QCOMPARE(image.size(), QSize(size, size));
        // The thresholds grow with the area: at size 16 the page needs more than 42 of 256 pixels
        // and the pencil more than 6; at 48 it is 384 and 57 of 2304.
        const int area = size * size;
        QVERIFY2(CountPixels(image, IsWhitish) > area / 6, "the page");
        QVERIFY2(CountPixels(image, IsBluish) > area / 40, "the lines of text");
        QVERIFY2(CountPixels(image, IsGreenish) > area / 40, "the pencil");
        // The top right corner must stay transparent, so the icon has no filled background there.
        QCOMPARE(qAlpha(image.convertToFormat(QImage::Format_ARGB32).pixel(size - 1, 0)), 0);
        QCOMPARE(icon.pixmap(QSize(size, size), 2.0).size(), QSize(size, size) * 2);
    }
};

}  // namespace

// The class is local to its source, so a runner gets it through this function. It has no parent,
// which leaves deleting it to the caller.
QObject* NewImageListTest() {
    return new ImageListTest;
}

#include "imagelist_test.moc"
