// SPDX-License-Identifier: GPL-3.0-or-later
#include <QClipboard>
#include <QTest>

#include "tests/ui/formfixture.h"

// The copy command: the field's whole text as chat markup on the clipboard.
class CopyTest : public QObject {
    Q_OBJECT

    TRichEdit* field() { return Form1->RichEdit; }

    // Types `text` into the field and gives the bytes [start, start + length) the colour.
    void Colour(int start, int length, TColor color) {
        field()->SetSelStart(start);
        field()->SetSelLength(length);
        field()->SetSelAttributesColor(color);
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
        field()->setFocus();
        TypeText(field(), text);
        for (int i = 0; i + 2 < runs.size(); i += 3) {
            Colour(runs[i], runs[i + 1], runs[i + 2]);
        }
        Form1->btnCopy->click();
        QCOMPARE(clipboard.writes.size(), size_t{1});
        QCOMPARE(QByteArray::fromStdString(clipboard.writes[0]), markup);
        QCOMPARE(field()->SelStart(), 0);
        QCOMPARE(field()->SelLength(), field()->GetTextLen());
        QCOMPARE(QApplication::focusWidget(), field());
    }

    void ctrlCInTheFieldCopiesTheWholeTextAsMarkup() {
        RecordingClipboard clipboard;
        field()->setFocus();
        TypeText(field(), "abcd");
        Colour(2, 2, clRed);
        field()->SetSelStart(1);
        field()->SetSelLength(2);
        QTest::keyClick(field(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(clipboard.writes,
                 (std::vector<std::string>{"[charname:ab;0 0 0][charname:cd;1 0 0]"}));
        QCOMPARE(field()->SelStart(), 0);
        QCOMPARE(field()->SelLength(), 4);
        // Copying again at once gives the same markup.
        QTest::keyClick(field(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(clipboard.writes.size(), size_t{2});
        QCOMPARE(clipboard.writes[1], clipboard.writes[0]);
    }

    void ctrlCWithOtherModifiersOrInTheColourBoxCopiesNothing() {
        RecordingClipboard clipboard;
        field()->setFocus();
        TypeText(field(), "ab");
        QTest::keyClick(field(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(field(), Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
        Form1->ColorBox->setFocus();
        QTest::keyClick(Form1->ColorBox, Qt::Key_C, Qt::ControlModifier);
        QVERIFY(clipboard.writes.empty());
    }

    void contextMenuItemCopies() {
        RecordingClipboard clipboard;
        field()->setFocus();
        TypeText(field(), "xy");
        Form1->N1->trigger();
        QCOMPARE(clipboard.writes, (std::vector<std::string>{"[charname:xy;0 0 0]"}));
    }

    void focusInTheColourBoxEndsInTheField() {
        RecordingClipboard clipboard;
        field()->setFocus();
        TypeText(field(), "ab");
        Form1->ColorBox->setFocus();
        Form1->btnCopy->click();
        QCOMPARE(QApplication::focusWidget(), field());
        QCOMPARE(clipboard.writes.size(), size_t{1});
    }

    void automaticColourGivesItsIndexAsRed() {
        RecordingClipboard clipboard;
        field()->setFocus();
        TypeText(field(), "ab");
        Colour(0, 2, clWindowText);
        Form1->btnCopy->click();
        QCOMPARE(clipboard.writes, (std::vector<std::string>{"[charname:ab;0.03 0 0]"}));
    }

    void lineBreaksInsideTheTextStayInTheMarkup() {
        RecordingClipboard clipboard;
        field()->setFocus();
        TypeText(field(), "ab");
        QTest::keyClick(field(), Qt::Key_J, Qt::ControlModifier);
        TypeText(field(), "cd");
        QCOMPARE(field()->LinesText(), std::string("ab\r\ncd\r\n"));
        Form1->btnCopy->click();
        QCOMPARE(clipboard.writes, (std::vector<std::string>{"[charname:ab\r\ncd;0 0 0]"}));
    }

    void reachesTheSystemClipboardAsUnicodeText() {
        field()->setFocus();
        TypeText(field(), "안녕 abc");
        Form1->btnCopy->click();
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QCOMPARE(data->text(), QString("[charname:안녕 abc;0 0 0]"));
        QCOMPARE(data->formats(), QStringList{"text/plain"});
    }

    void failingClipboardIsReportedAndTheTextIsNotSelected() {
        QGuiApplication::clipboard()->setText("before");
        RecordingClipboard clipboard;
        clipboard.failing = true;
        field()->setFocus();
        TypeText(field(), "ab안");
        Form1->btnCopy->click();
        QCOMPARE(ShownExceptions(), QStringList{"Cannot open clipboard."});
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("before"));
        // Left where the walk ended: an empty selection at the start of the last cell.
        QCOMPARE(field()->SelStart(), 2);
        QCOMPARE(field()->SelLength(), 0);
        QCOMPARE(QApplication::focusWidget(), field());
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
