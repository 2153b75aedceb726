// SPDX-License-Identifier: GPL-3.0-or-later
#include <QStringList>
#include <QTest>

#include "platform/toolbar/toolbarlayout.h"
#include "tests/toolbar/toolbartests.h"

namespace {

// "23 114 s8 336": item widths, a leading "s" marking a separator.
std::vector<toolbar::BarItem> ItemsFrom(const QString& text) {
    std::vector<toolbar::BarItem> items;
    // Skipping empty parts turns an empty text into no items at all, as the empty bar's row needs;
    // a plain split would give one item of width 0.
    for (const QString& word : text.split(' ', Qt::SkipEmptyParts)) {
        const bool separator = word.startsWith('s');
        // "s8" loses its "s" and becomes {8, true}, while "23" becomes {23, false}.
        items.push_back({(separator ? word.mid(1) : word).toInt(), separator});
    }
    return items;
}

// "0/0 23/0 0/1-": left/row of each item, a trailing "-" when it is not shown.
QString Describe(const toolbar::BarPlacement& placement) {
    QStringList words;
    for (const toolbar::ItemPlace& place : placement.places) {
        words
            << QStringLiteral("%1/%2%3").arg(place.left).arg(place.row).arg(place.shown ? "" : "-");
    }
    return words.join(' ');
}

// The widths add up to 527, so a bar 529 wide holds them in one row with 2 to spare.
const QString kFormItems = QStringLiteral("23 114 s8 336 23 23");

class PlacementTest : public QObject {
    Q_OBJECT
  private slots:
    void placesItemsInRows_data() {
        QTest::addColumn<QString>("items");
        QTest::addColumn<int>("barWidth");
        QTest::addColumn<bool>("wrapable");
        QTest::addColumn<QString>("places");
        QTest::addColumn<int>("rows");

        QTest::newRow("the form's items in one row")
            << kFormItems << 529 << true << "0/0 23/0 137/0 145/0 481/0 504/0" << 1;
        QTest::newRow("a wider bar keeps every place")
            << kFormItems << 1200 << true << "0/0 23/0 137/0 145/0 481/0 504/0" << 1;
        // The first four items end at 481 and the next button would end at 504, one past the bar,
        // so it starts row 1.
        QTest::newRow("the last two buttons wrap into a second row")
            << kFormItems << 503 << true << "0/0 23/0 137/0 145/0 0/1 23/1" << 2;
        QTest::newRow("an exact fit does not wrap") << "23 23" << 46 << true << "0/0 23/0" << 1;
        QTest::newRow("one pixel short wraps") << "23 23" << 45 << true << "0/0 0/1" << 2;
        QTest::newRow("a separator between buttons takes its own width")
            << "23 s8 23" << 200 << true << "0/0 23/0 31/0" << 1;
        QTest::newRow("a control between buttons takes its own width")
            << "23 114 23" << 200 << true << "0/0 23/0 137/0" << 1;
        // The separator would end at 145, past 140. It is placed at 0/1 but hidden, and the field
        // starts at the same spot.
        QTest::newRow("a separator at a row break is not shown and takes no room")
            << kFormItems << 140 << true << "0/0 23/0 0/1- 0/1 0/2 23/2" << 3;
        // The hidden separator is placed in row 1, yet the count stays 1, so the rows cannot be
        // derived from the last item's place.
        QTest::newRow("a separator on a break at the end adds no row")
            << "23 s8" << 25 << true << "0/0 0/1-" << 1;
        QTest::newRow("an item wider than the bar stands alone in its row")
            << "23 336 23" << 100 << true << "0/0 0/1 0/2" << 3;
        // Items run on past the bar's right edge of 140 instead of breaking.
        QTest::newRow("a bar that does not wrap keeps one row")
            << kFormItems << 140 << false << "0/0 23/0 137/0 145/0 481/0 504/0" << 1;
        QTest::newRow("an empty bar has one row") << "" << 100 << true << "" << 1;
    }

    void placesItemsInRows() {
        QFETCH(QString, items);
        QFETCH(int, barWidth);
        QFETCH(bool, wrapable);
        QFETCH(QString, places);
        QFETCH(int, rows);
        const toolbar::BarPlacement placement =
            toolbar::PlaceItems(ItemsFrom(items), barWidth, wrapable);
        // Comparing one text for the whole layout shows every place when a row fails.
        QCOMPARE(Describe(placement), places);
        QCOMPARE(placement.rows, rows);
    }
};

}  // namespace

// The caller owns the object; main deletes it through a unique_ptr.
QObject* NewPlacementTest() {
    return new PlacementTest;
}

#include "placement_test.moc"
