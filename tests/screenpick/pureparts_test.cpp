// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/screenpick/magnifier.h"
#include "platform/screenpick/magnifierplace.h"
#include "platform/screenpick/pickkeys.h"
#include "platform/screenpick/pixelgrid.h"
#include "platform/screenpick/portalrequest.h"
#include "platform/screenpick/ximage.h"

using namespace screenpick;

using Bytes = std::vector<std::uint8_t>;
using Pixels = std::vector<std::uint32_t>;
using Cell = std::optional<std::uint32_t>;
// Lets QTest::addColumn and QFETCH carry these types, which travel through QVariant. The macro
// must stand at global scope, ahead of the first use as a column type.
Q_DECLARE_METATYPE(Bytes)
Q_DECLARE_METATYPE(Pixels)
Q_DECLARE_METATYPE(ImageFormat)
Q_DECLARE_METATYPE(PickAction)

namespace {

// The three masks select bits of the pixel value after its bytes are put together in the given
// order, not of the bytes as stored. The two leading ints have the same type, so swapping them
// would still compile.
ImageFormat Format(int bitsPerPixel, int pad, bool msbFirst, std::uint32_t red, std::uint32_t green,
                   std::uint32_t blue) {
    ImageFormat format;
    format.bitsPerPixel = bitsPerPixel;
    format.scanlinePad = pad;
    format.mostSignificantByteFirst = msbFirst;
    format.redMask = red;
    format.greenMask = green;
    format.blueMask = blue;
    return format;
}

// A region whose pixel at (x, y) is x * 0x100 + y, so that a cell tells where it came from.
PixelRegion NumberedRegion(const QRect& rect) {
    PixelRegion region{rect, {}};
    // Row by row, left to right, the order in which PixelRegion holds its pixels. bottom() and
    // right() of a QRect are inclusive, hence the <=: a region 5 high from y = 20 runs from 20 to
    // 24.
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            // Values are distinct only while y stays below 0x100. Pixel (12, 22) becomes 0x0C16.
            region.pixels.push_back(static_cast<std::uint32_t>(x * 0x100 + y));
        }
    }
    return region;
}

}  // namespace

// The parts of the pick that need no screen: the image's bytes, the pixels around the pointer,
// the keys, where the magnifier goes, and the portal's request and the channels of its answer
// (the answer's colour itself is read off the bus in portalpicker_test).
class PurePartsTest : public QObject {
    Q_OBJECT
  private slots:
    // The expected pixels are 0xRRGGBB whatever the layout of the source. Each row must stream its
    // values in the order and with the exact types of the columns.
    void imagesDecodeInEachLayout_data() {
        QTest::addColumn<ImageFormat>("format");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<Bytes>("data");
        QTest::addColumn<Pixels>("pixels");
        // Bytes 56 34 12 00 make the value 0x00123456. The second pixel of the first row has 0xFF
        // in the byte outside all three masks, so a decoder that lets it through fails.
        const auto bgrx = Format(32, 32, false, 0xFF0000, 0xFF00, 0xFF);
        QTest::newRow("32 bits, least significant byte first")
            << bgrx << 2 << 1 << Bytes{0x56, 0x34, 0x12, 0x00, 0x03, 0x02, 0x01, 0xFF}
            << Pixels{0x123456, 0x010203};
        QTest::newRow("32 bits, most significant byte first")
            << Format(32, 32, true, 0xFF0000, 0xFF00, 0xFF) << 2 << 1
            << Bytes{0x00, 0x12, 0x34, 0x56, 0xFF, 0x01, 0x02, 0x03} << Pixels{0x123456, 0x010203};
        // The bytes make 0x00563412. The red mask picks 0x12 from the bottom and the blue one 0x56
        // from the top, so the result is again 0x123456.
        QTest::newRow("32 bits, red in the low byte")
            << Format(32, 32, false, 0xFF, 0xFF00, 0xFF0000) << 1 << 1
            << Bytes{0x12, 0x34, 0x56, 0x00} << Pixels{0x123456};
        // Three bytes a pixel, each line padded to four bytes: the second line starts at 8.
        QTest::newRow("24 bits, padded lines")
            << Format(24, 32, false, 0xFF0000, 0xFF00, 0xFF) << 2 << 2
            << Bytes{0x03, 0x02, 0x01, 0x06, 0x05, 0x04, 0xEE, 0xEE,
                     0x09, 0x08, 0x07, 0x0C, 0x0B, 0x0A, 0xEE, 0xEE}
            << Pixels{0x010203, 0x040506, 0x070809, 0x0A0B0C};
        // 5, 6 and 5 bits: their largest values are 255 and half-way values round.
        QTest::newRow("16 bits, 5-6-5") << Format(16, 32, false, 0xF800, 0x07E0, 0x001F) << 3 << 1
                                        << Bytes{0xFF, 0xFF, 0x00, 0x00, 0x10, 0x84, 0xEE, 0xEE}
                                        << Pixels{0xFFFFFF, 0x000000, 0x848284};
        // An image without pixels is a success with an empty list, unlike the unreadable images
        // below, which give no list at all.
        QTest::newRow("an empty image") << bgrx << 0 << 0 << Bytes{} << Pixels{};
    }
    void imagesDecodeInEachLayout() {
        QFETCH(ImageFormat, format);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(Bytes, data);
        QFETCH(Pixels, pixels);
        const auto decoded = DecodeImage(data, width, height, format);
        // QVERIFY leaves the function on failure, which keeps the next line from dereferencing an
        // empty optional.
        QVERIFY(decoded);
        // The comparison is exact, so rounding counts. In the 5-6-5 row 0x8410 splits into 16, 32
        // and 16: 16 * 255 / 31 is 131.6, giving 0x84, and 32 * 255 / 63 is 129.5, giving 0x82.
        QCOMPARE(*decoded, pixels);
    }

    void imagesThatCannotBeReadGiveNothing_data() {
        QTest::addColumn<ImageFormat>("format");
        QTest::addColumn<int>("bytes");
        const auto bgrx = Format(32, 32, false, 0xFF0000, 0xFF00, 0xFF);
        // The image is 2 by 2 pixels: two lines of 8 bytes need 16, so 15 is one short.
        QTest::newRow("shorter than the image") << bgrx << 15;
        // Two 4-bit pixels fill one byte, padded to 4, so two lines need only 8 of the 16 bytes.
        // The depth is what gets refused here, not the length.
        QTest::newRow("4 bits a pixel") << Format(4, 32, false, 0xF00, 0xF0, 0xF) << 16;
        // The 16 bytes are enough for this image too, which leaves the zero mask as the reason for
        // refusal.
        QTest::newRow("no blue") << Format(32, 32, false, 0xFF0000, 0xFF00, 0) << 16;
    }
    void imagesThatCannotBeReadGiveNothing() {
        QFETCH(ImageFormat, format);
        QFETCH(int, bytes);
        // Parentheses make `bytes` copies of 0x7F; braces would mean a list of two elements.
        const Bytes data(static_cast<std::size_t>(bytes), 0x7F);
        QVERIFY(!DecodeImage(data, 2, 2, format));
    }

    // A line is width * bitsPerPixel bits rounded up to a multiple of the pad, then divided by 8.
    // Three 24-bit pixels take 72 bits: 96 with a pad of 32, so 12 bytes, but 9 bytes with a pad
    // of 8.
    void scanLinesArePaddedAsTheServerPadsThem_data() {
        QTest::addColumn<int>("bitsPerPixel");
        QTest::addColumn<int>("pad");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("bytes");
        QTest::newRow("32 bits") << 32 << 32 << 3 << 12;
        QTest::newRow("24 bits to 32") << 24 << 32 << 3 << 12;
        QTest::newRow("24 bits to 8") << 24 << 8 << 3 << 9;
        QTest::newRow("16 bits to 32") << 16 << 32 << 3 << 8;
        QTest::newRow("8 bits to 32") << 8 << 32 << 5 << 8;
    }
    void scanLinesArePaddedAsTheServerPadsThem() {
        QFETCH(int, bitsPerPixel);
        QFETCH(int, pad);
        QFETCH(int, width);
        QFETCH(int, bytes);
        QCOMPARE(BytesPerLine(Format(bitsPerPixel, pad, false, 0xFF0000, 0xFF00, 0xFF), width),
                 bytes);
    }

    void theRegionAroundThePointerIsCutToTheScreen_data() {
        QTest::addColumn<QPoint>("centre");
        QTest::addColumn<QRect>("region");
        // Radius 3 gives a side of 2 * 3 + 1 = 7, starting at 50 - 3 = 47 and 20 - 3 = 17.
        QTest::newRow("inside") << QPoint(50, 20) << QRect(47, 17, 7, 7);
        // Columns and rows -3 to 3 lose their negative part, which leaves 0 to 3.
        QTest::newRow("top-left corner") << QPoint(0, 0) << QRect(0, 0, 4, 4);
        QTest::newRow("bottom-right corner") << QPoint(99, 49) << QRect(96, 46, 4, 4);
        // x = 100 is one past the last column. The square around it would still overlap the screen
        // in columns 97 to 99, yet a centre off the screen gives the null rectangle.
        QTest::newRow("off the screen") << QPoint(100, 20) << QRect();
    }
    void theRegionAroundThePointerIsCutToTheScreen() {
        QFETCH(QPoint, centre);
        QFETCH(QRect, region);
        QCOMPARE(RegionAround(centre, 3, QRect(0, 0, 100, 50)), region);
    }

    void theGridHasThePointersPixelInTheMiddle() {
        const PixelRegion region = NumberedRegion(QRect(10, 20, 5, 5));
        const MagnifiedGrid grid = GridAround(region, QPoint(12, 22), 2);
        QCOMPARE(grid.Side(), 5);
        QCOMPARE(grid.cells.size(), std::size_t{25});
        QCOMPARE(grid.Centre(), Cell(12 * 0x100 + 22));
        // At takes offsets from the centre, x first, not screen positions.
        QCOMPARE(grid.At(-2, -2), Cell(10 * 0x100 + 20));
        // The offsets (2, 1) and (1, 2) name different pixels, so exchanging x and y would show.
        QCOMPARE(grid.At(2, 1), Cell(14 * 0x100 + 23));
        QCOMPARE(grid.At(1, 2), Cell(13 * 0x100 + 24));
        QCOMPARE(grid.cells[1], Cell(11 * 0x100 + 20));  // row by row
        // Offset 3 lies outside radius 2 and must be empty. Without a range check it would index
        // cell 15, the start of the next row.
        QCOMPARE(grid.At(3, 0), Cell());
    }

    void cellsOffTheScreenAreEmpty() {
        // At the screen's top-left corner the region read holds only the pixels on it.
        const QRect screen(0, 0, 100, 50);
        // Around (0, 1) the square covers x from -2 to 2 and y from -1 to 3; the cut leaves x 0 to
        // 2 and y 0 to 3.
        const PixelRegion region = NumberedRegion(RegionAround(QPoint(0, 1), 2, screen));
        const MagnifiedGrid grid = GridAround(region, QPoint(0, 1), 2);
        QCOMPARE(grid.Centre(), Cell(0 * 0x100 + 1));
        QCOMPARE(grid.At(-1, 0), Cell());
        QCOMPARE(grid.At(0, -2), Cell());
        // This pixel's value is 0, which is a cell that holds black, not an empty cell.
        QCOMPARE(grid.At(0, -1), Cell(0 * 0x100 + 0));
        QCOMPARE(grid.At(2, 2), Cell(2 * 0x100 + 3));
        int empty = 0;
        for (const Cell& cell : grid.cells) {
            // Tests whether the cell holds a value, not the value itself, so the pixel of value 0
            // counts as filled.
            empty += cell ? 0 : 1;
        }
        // Three columns by four rows are on the screen, so 13 cells are empty.
        QCOMPARE(empty, 25 - 3 * 4);
    }

    void aRegionWithTooFewPixelsHoldsNoneBeyondThem() {
        // The rectangle promises four pixels but the list has three. Row by row, (0, 1) is index 2
        // and (1, 1) is index 3, past the end.
        const PixelRegion region{QRect(0, 0, 2, 2), {1, 2, 3}};
        QCOMPARE(region.At(QPoint(0, 1)), Cell(3));
        QCOMPARE(region.At(QPoint(1, 1)), Cell());
    }

    // The numbers are X11 keysyms. The keypad's arrows and Enter have symbols of their own, so
    // each needs its own row beside the main keys.
    void keysMoveTakeOrGiveUp_data() {
        QTest::addColumn<uint>("keysym");
        QTest::addColumn<PickAction>("action");
        QTest::addColumn<QPoint>("step");
        QTest::newRow("Left") << 0xFF51u << PickAction::Move << QPoint(-1, 0);
        QTest::newRow("Up") << 0xFF52u << PickAction::Move << QPoint(0, -1);
        QTest::newRow("Right") << 0xFF53u << PickAction::Move << QPoint(1, 0);
        QTest::newRow("Down") << 0xFF54u << PickAction::Move << QPoint(0, 1);
        QTest::newRow("keypad Left") << 0xFF96u << PickAction::Move << QPoint(-1, 0);
        QTest::newRow("keypad Up") << 0xFF97u << PickAction::Move << QPoint(0, -1);
        QTest::newRow("keypad Right") << 0xFF98u << PickAction::Move << QPoint(1, 0);
        QTest::newRow("keypad Down") << 0xFF99u << PickAction::Move << QPoint(0, 1);
        QTest::newRow("Return") << 0xFF0Du << PickAction::TakePixel << QPoint();
        QTest::newRow("keypad Enter") << 0xFF8Du << PickAction::TakePixel << QPoint();
        QTest::newRow("Space") << 0x20u << PickAction::TakePixel << QPoint();
        QTest::newRow("Escape") << 0xFF1Bu << PickAction::GiveUp << QPoint();
        // Keys without a meaning for the pick give None, and like every action other than Move
        // they carry a zero step.
        QTest::newRow("a letter") << 0x61u << PickAction::None << QPoint();
        QTest::newRow("Tab") << 0xFF09u << PickAction::None << QPoint();
        QTest::newRow("no symbol") << 0u << PickAction::None << QPoint();
    }
    void keysMoveTakeOrGiveUp() {
        QFETCH(uint, keysym);
        QFETCH(PickAction, action);
        QFETCH(QPoint, step);
        const PickKey key = KeyOfKeysym(keysym);
        QCOMPARE(key.action, action);
        QCOMPARE(key.step, step);
    }

    void movesStayOnTheScreen_data() {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("step");
        QTest::addColumn<QPoint>("to");
        QTest::newRow("inside") << QPoint(5, 5) << QPoint(1, 0) << QPoint(6, 5);
        QTest::newRow("left edge") << QPoint(0, 5) << QPoint(-1, 0) << QPoint(0, 5);
        QTest::newRow("right edge") << QPoint(99, 5) << QPoint(1, 0) << QPoint(99, 5);
        QTest::newRow("top edge") << QPoint(5, 0) << QPoint(0, -1) << QPoint(5, 0);
        QTest::newRow("bottom edge") << QPoint(5, 49) << QPoint(0, 1) << QPoint(5, 49);
    }
    void movesStayOnTheScreen() {
        QFETCH(QPoint, from);
        QFETCH(QPoint, step);
        QFETCH(QPoint, to);
        // The last pixel of this screen is (99, 49), so a step from (99, 5) to x = 100 is held at
        // 99.
        QCOMPARE(MovedWithin(from, step, QRect(0, 0, 100, 50)), to);
    }

    void theMagnifierStaysBesideThePointerOnTheScreen_data() {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<QPoint>("topLeft");
        const QRect screen(0, 0, 1000, 800);
        // The magnifier's corner goes 24 pixels right of and below the pointer when there is room.
        QTest::newRow("below and right") << screen << QPoint(100, 100) << QPoint(124, 124);
        // 950 + 24 + 200 passes the right edge at 1000, so x flips to the other side: 950 - 24 -
        // 200 = 726. The axes flip separately, and y stays below the pointer.
        QTest::newRow("near the right edge") << screen << QPoint(950, 100) << QPoint(726, 124);
        QTest::newRow("near the bottom") << screen << QPoint(100, 780) << QPoint(124, 556);
        QTest::newRow("bottom-right corner") << screen << QPoint(999, 799) << QPoint(775, 575);
        QTest::newRow("a second screen")
            << QRect(1000, 0, 800, 600) << QPoint(1010, 10) << QPoint(1034, 34);
        // There is free space on the neighbouring screen, but the magnifier flips to 766 to stay
        // on the pointer's own.
        QTest::newRow("right edge of the first of two")
            << screen << QPoint(990, 10) << QPoint(766, 34);
    }
    void theMagnifierStaysBesideThePointerOnTheScreen() {
        QFETCH(QRect, screen);
        QFETCH(QPoint, pointer);
        QFETCH(QPoint, topLeft);
        // The expected corners above are worked out for this size and change with it.
        const QSize size(200, 200);
        const QPoint place = MagnifierTopLeft(pointer, size, screen);
        QCOMPARE(place, topLeft);
        const QRect magnifier(place, size);
        QVERIFY(screen.contains(magnifier));
        // The pixels the magnifier shows are never its own.
        QVERIFY(!magnifier.intersects(
            QRect(pointer - QPoint(kMagnifierRadius, kMagnifierRadius),
                  QSize(2 * kMagnifierRadius + 1, 2 * kMagnifierRadius + 1))));
    }

    void devicePixelsBecomeTheScreensOwn_data() {
        QTest::addColumn<QPoint>("native");
        QTest::addColumn<QPoint>("logical");
        QTest::addColumn<QRect>("screen");
        // 1280x800 device pixels at 1.5 beside a screen of 1024x768 at 1.
        const QRect scaled(0, 0, 853, 533);
        // The logical screen keeps its device origin and only its size is divided by the scale.
        // That is why this one starts at x = 1280 although the scaled one is just 853 wide.
        const QRect plain(1280, 0, 1024, 768);
        QTest::newRow("origin") << QPoint(0, 0) << QPoint(0, 0) << scaled;
        QTest::newRow("scaled") << QPoint(300, 150) << QPoint(200, 100) << scaled;
        // 301 / 1.5 is 200.67 and 151 / 1.5 is 100.67; both are rounded down.
        QTest::newRow("scaled, between") << QPoint(301, 151) << QPoint(200, 100) << scaled;
        // 1279 / 1.5 is 852.67. Rounding to nearest would give 853, one past the last logical
        // column.
        QTest::newRow("last pixel of the scaled")
            << QPoint(1279, 799) << QPoint(852, 532) << scaled;
        QTest::newRow("second screen") << QPoint(1290, 10) << QPoint(1290, 10) << plain;
        // x is beyond the first screen's 1280 device pixels and y beyond the second's 768. The
        // null rectangle marks that no point is expected.
        QTest::newRow("off both") << QPoint(1290, 790) << QPoint() << QRect();
    }
    void devicePixelsBecomeTheScreensOwn() {
        QFETCH(QPoint, native);
        QFETCH(QPoint, logical);
        QFETCH(QRect, screen);
        // Must match the rectangles in the rows above, since the screen returned is compared with
        // them.
        const std::vector<ScreenScale> screens = {{QRect(0, 0, 853, 533), 1.5},
                                                  {QRect(1280, 0, 1024, 768), 1.0}};
        const auto point = LogicalOfNative(native, screens);
        QCOMPARE(point.has_value(), !screen.isNull());
        if (point) {
            QCOMPARE(point->point, logical);
            QCOMPARE(point->screen, screen);
        }
    }

    void theMagnifierTellsTheValuesOfThePointersPixel() {
        QCOMPARE(ValuesText(0x12FF00), QStringLiteral("빨강 18  녹색 255  파랑 0"));
        Magnifier magnifier;
        MagnifiedGrid grid =
            GridAround(PixelRegion{QRect(5, 5, 1, 1), {0x0A0B0C}}, QPoint(5, 5), kMagnifierRadius);
        magnifier.SetGrid(grid);
        QCOMPARE(magnifier.Caption(), QStringLiteral("빨강 10  녹색 11  파랑 12  #0A0B0C"));
        // A region without pixels leaves the centre cell empty, and the caption then says the
        // pointer is off the screen instead of keeping the previous values.
        magnifier.SetGrid(GridAround(PixelRegion{}, QPoint(5, 5), kMagnifierRadius));
        QCOMPARE(magnifier.Caption(), QStringLiteral("화면 밖"));
        // The magnifier moves beside the pointer during a pick, so it must neither take the
        // keyboard focus nor catch mouse input meant for what lies under it.
        QVERIFY(magnifier.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
        QVERIFY(magnifier.windowFlags().testFlag(Qt::WindowTransparentForInput));
    }

    void theRequestPathIsKnownBeforeTheCall_data() {
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QString>("path");
        // The leading colon is dropped, dots become underscores and the token ends the path. With
        // the path known in advance, a caller can listen for the answer before sending the
        // request.
        QTest::newRow("unique name") << ":1.42"
                                     << "/org/freedesktop/portal/desktop/request/1_42/chatcolor_7";
        QTest::newRow("several dots")
            << ":10.3.7"
            << "/org/freedesktop/portal/desktop/request/10_3_7/chatcolor_7";
    }
    void theRequestPathIsKnownBeforeTheCall() {
        QFETCH(QString, sender);
        QFETCH(QString, path);
        QCOMPARE(RequestPath(sender, QStringLiteral("chatcolor_7")), path);
    }

    void fractionsBecomeChannels_data() {
        QTest::addColumn<double>("fraction");
        QTest::addColumn<int>("channel");
        QTest::newRow("0") << 0.0 << 0;
        QTest::newRow("1") << 1.0 << 255;
        QTest::newRow("18/255") << 18.0 / 255 << 18;
        // 17.6 rounds to 18, where cutting off the fraction would give 17.
        QTest::newRow("just below 18/255") << 17.6 / 255 << 18;
        // 0.5 * 255 is 127.5, and the half goes up.
        QTest::newRow("half") << 0.5 << 128;
        QTest::newRow("below 0") << -0.2 << 0;
        QTest::newRow("above 1") << 1.7 << 255;
        // NaN compares false with both bounds, so a plain range check can miss it, and converting
        // it to int is undefined in C++.
        QTest::newRow("not a number") << std::nan("") << 0;
    }
    void fractionsBecomeChannels() {
        QFETCH(double, fraction);
        QFETCH(int, channel);
        QCOMPARE(ChannelOfFraction(fraction), channel);
    }
};

// Creates the application object before the tests run; the Magnifier widget cannot be constructed
// without one.
QTEST_MAIN(PurePartsTest)

#include "pureparts_test.moc"
