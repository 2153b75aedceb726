// SPDX-License-Identifier: GPL-3.0-or-later
#include <QClipboard>
#include <QRegularExpression>
#include <QTest>

#include "tests/ui/formfixture.h"

// The copy command: the field's whole text as chat markup on the clipboard.
class CopyTest : public QObject {
    Q_OBJECT

    TRichEdit* Field() { return Form1->RichEdit; }

    // Types `text` into the field and gives the bytes [start, start + length) the colour.
    void Colour(int start, int length, TColor color) {
        Field()->SetSelStart(start);
        Field()->SetSelLength(length);
        Field()->SetSelAttributesColor(color);
    }

  private slots:
    void init() { CreateMainForm(); }
    void cleanup() { DestroyMainForm(); }

    void emptyFieldLeavesEverythingAsItWas() {
        RecordingClipboard clipboard;
        Form1->btnCopy->click();
        QVERIFY(clipboard.writes.empty());
        QCOMPARE(QApplication::focusWidget(), Form1->ColorBox);
        QVERIFY(ShownExceptions().isEmpty());
    }

    void runsOfEqualColourBecomeTags_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("runs");  // start, length, colour triples
        QTest::addColumn<QByteArray>("markup");
        QTest::newRow("two runs") << "abcd" << QList<int>{2, 2, clRed}
                                  << QByteArray("[charname:ab;0 0 0][charname:cd;1 0 0]");
        QTest::newRow("hangul") << "안녕!" << QList<int>{0, 4, clNavy, 4, 1, clSilver}
                                << QByteArray(
                                       "[charname:\xBE\xC8\xB3\xE7;0 0 0.5]"
                                       "[charname:!;0.75 0.75 0.75]");
        QTest::newRow("brackets stay")
            << "a;b]" << QList<int>{0, 4, clTeal} << QByteArray("[charname:a;b];0 0.5 0.5]");
        QTest::newRow("same colour apart") << "a b" << QList<int>{0, 1, clRed, 2, 1, clRed}
                                           << QByteArray(
                                                  "[charname:a;1 0 0][charname: ;0 0 0]"
                                                  "[charname:b;1 0 0]");
    }
    void runsOfEqualColourBecomeTags() {
        QFETCH(QString, text);
        QFETCH(QList<int>, runs);
        QFETCH(QByteArray, markup);
        RecordingClipboard clipboard;
        Field()->setFocus();
        TypeText(Field(), text);
        for (int i = 0; i + 2 < runs.size(); i += 3) {
            Colour(runs[i], runs[i + 1], runs[i + 2]);
        }
        Form1->btnCopy->click();
        QCOMPARE(clipboard.writes.size(), size_t{1});
        QCOMPARE(QByteArray::fromStdString(clipboard.writes[0]), markup);
        QCOMPARE(Field()->SelStart(), 0);
        QCOMPARE(Field()->SelLength(), Field()->GetTextLen());
        QCOMPARE(QApplication::focusWidget(), Field());
    }

    void ctrlCInTheFieldCopiesTheWholeTextAsMarkup() {
        RecordingClipboard clipboard;
        Field()->setFocus();
        TypeText(Field(), "abcd");
        Colour(2, 2, clRed);
        Field()->SetSelStart(1);
        Field()->SetSelLength(2);
        QTest::keyClick(Field(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(clipboard.writes,
                 (std::vector<std::string>{"[charname:ab;0 0 0][charname:cd;1 0 0]"}));
        QCOMPARE(Field()->SelStart(), 0);
        QCOMPARE(Field()->SelLength(), 4);
        // Copying again at once gives the same markup.
        QTest::keyClick(Field(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(clipboard.writes.size(), size_t{2});
        QCOMPARE(clipboard.writes[1], clipboard.writes[0]);
    }

    void ctrlCWithOtherModifiersOrInTheColourBoxCopiesNothing() {
        RecordingClipboard clipboard;
        Field()->setFocus();
        TypeText(Field(), "ab");
        QTest::keyClick(Field(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(Field(), Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
        Form1->ColorBox->setFocus();
        QTest::keyClick(Form1->ColorBox, Qt::Key_C, Qt::ControlModifier);
        QVERIFY(clipboard.writes.empty());
    }

    void contextMenuItemCopies() {
        RecordingClipboard clipboard;
        Field()->setFocus();
        TypeText(Field(), "xy");
        Form1->N1->trigger();
        QCOMPARE(clipboard.writes, (std::vector<std::string>{"[charname:xy;0 0 0]"}));
    }

    void focusInTheColourBoxEndsInTheField() {
        RecordingClipboard clipboard;
        Field()->setFocus();
        TypeText(Field(), "ab");
        Form1->ColorBox->setFocus();
        Form1->btnCopy->click();
        QCOMPARE(QApplication::focusWidget(), Field());
        QCOMPARE(clipboard.writes.size(), size_t{1});
    }

    void automaticColourGivesItsIndexAsRed() {
        RecordingClipboard clipboard;
        Field()->setFocus();
        TypeText(Field(), "ab");
        Colour(0, 2, clWindowText);
        Form1->btnCopy->click();
        QCOMPARE(clipboard.writes, (std::vector<std::string>{"[charname:ab;0.03 0 0]"}));
    }

    void lineBreaksInsideTheTextStayInTheMarkup() {
        RecordingClipboard clipboard;
        Field()->setFocus();
        TypeText(Field(), "ab");
        QTest::keyClick(Field(), Qt::Key_J, Qt::ControlModifier);
        TypeText(Field(), "cd");
        QCOMPARE(Field()->LinesText(), std::string("ab\r\ncd\r\n"));
        Form1->btnCopy->click();
        QCOMPARE(clipboard.writes, (std::vector<std::string>{"[charname:ab\r\ncd;0 0 0]"}));
    }

    // Roads through the field as a user takes them: text typed and pasted, colours chosen in the
    // colour box, "\n" a line break typed with Ctrl+J; "|Red|" chooses a colour with nothing
    // selected,
    // "<...>" pastes plain text from another program.
    void whatTheFieldShowsIsWhatTheMarkupCarries_data() {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QByteArray>("markup");
        QTest::newRow("pasted plain text takes the typing colour")
            << "ab<cd>|Red|<ef>" << QByteArray("[charname:abcd;0 0 0][charname:ef;1 0 0]");
        QTest::newRow("a line break keeps the colour it was typed in")
            << "가x|Red|\n|Navy|다y"
            << QByteArray(
                   "[charname:\xB0\xA1x;0 0 0][charname:\r\n;1 0 0]"
                   "[charname:\xB4\xD9y;0 0 0.5]");
    }
    void whatTheFieldShowsIsWhatTheMarkupCarries() {
        QFETCH(QString, road);
        QFETCH(QByteArray, markup);
        RecordingClipboard clipboard;
        Field()->setFocus();
        static const QRegularExpression step(QStringLiteral("<([^>]*)>|\\|(\\w+)\\||(\n)|(.)"));
        for (auto it = step.globalMatch(road); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            if (match.hasCaptured(1)) {
                QGuiApplication::clipboard()->setText(match.captured(1));
                QTest::keyClick(Field(), Qt::Key_V, Qt::ControlModifier);
            } else if (match.hasCaptured(2)) {
                const TColor color = match.captured(2) == QLatin1String("Red") ? clRed : clNavy;
                Form1->ColorBox->SetSelected(color);
                Form1->ColorBoxChange(Form1->ColorBox);
            } else if (match.hasCaptured(3)) {
                QTest::keyClick(Field(), Qt::Key_J, Qt::ControlModifier);
            } else {
                TypeText(Field(), match.captured(4));
            }
        }
        QTest::keyClick(Field(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(clipboard.writes.size(), size_t{1});
        QCOMPARE(QByteArray::fromStdString(clipboard.writes[0]), markup);
    }

    void reachesTheSystemClipboardAsUnicodeText() {
        Field()->setFocus();
        TypeText(Field(), "안녕 abc");
        Form1->btnCopy->click();
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QCOMPARE(data->text(), QString("[charname:안녕 abc;0 0 0]"));
        QCOMPARE(data->formats(), QStringList{"text/plain"});
    }

    void failingClipboardIsReportedAndTheTextIsNotSelected() {
        QGuiApplication::clipboard()->setText("before");
        RecordingClipboard clipboard;
        clipboard.failing = true;
        Field()->setFocus();
        TypeText(Field(), "ab안");
        Form1->btnCopy->click();
        QCOMPARE(ShownExceptions(), QStringList{"Cannot open clipboard."});
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("before"));
        // Left where the walk ended: an empty selection at the start of the last cell.
        QCOMPARE(Field()->SelStart(), 2);
        QCOMPARE(Field()->SelLength(), 0);
        QCOMPARE(QApplication::focusWidget(), Field());
        // The window goes on working.
        clipboard.failing = false;
        Form1->btnCopy->click();
        QCOMPARE(clipboard.writes.size(), size_t{1});
    }
};

QObject* NewCopyTest() {
    return new CopyTest;
}

#include "copy_test.moc"
