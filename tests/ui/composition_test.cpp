// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>

#include "tests/field/hangulinput.h"
#include "tests/support/formcontrols.h"
#include "tests/ui/formfixture.h"

// Checks what the copy command takes from the field while a Hangul syllable is still being
// composed, and which colour that syllable gets. Each test focuses the field, sends composition
// events to it, copies, and compares the markup that the recording clipboard collected. The form
// is rebuilt around each test, so neither text nor colour carries over. The metatype declared here
// lets the framework value travel through the data table of the first test.
Q_DECLARE_METATYPE(hangul::Framework)

// The commands while the input method is still composing a syllable in the field: they work on
// the text the user sees, the syllable included, in the colour typing gives it.
class CompositionCommandsTest : public QObject {
    Q_OBJECT

    TRichEdit* field() { return Controls(Form1).RichEdit(); }

  private slots:
    void init() { CreateMainForm(); }
    void cleanup() { DestroyMainForm(); }

    void copyingTakesTheComposingSyllable_data() {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<hangul::Framework>("framework");
        // Three triggers times two frameworks give six rows.
        for (const char* trigger : {"copy button", "menu item", "Ctrl+C"}) {
            QTest::addRow("%s, fcitx5", trigger) << trigger << hangul::Framework::Fcitx5;
            QTest::addRow("%s, ibus", trigger) << trigger << hangul::Framework::Ibus;
        }
    }
    void copyingTakesTheComposingSyllable() {
        QFETCH(QString, trigger);
        QFETCH(hangul::Framework, framework);
        RecordingClipboard clipboard;
        field()->setFocus();
        hangul::Send(field(), hangul::kAnnyeongComposing, framework);
        if (trigger == "copy button") {
            Controls(Form1).btnCopy()->click();
        } else if (trigger == "menu item") {
            Controls(Form1).N1()->Click();
        } else {
            QTest::keyClick(field(), Qt::Key_C, Qt::ControlModifier);
        }
        // The four bytes are 안 (BE C8) and 녕 (B3 E7) in the Korean code page, two bytes a
        // syllable.
        const std::string markup = "[charname:\xBE\xC8\xB3\xE7;0 0 0]";
        QCOMPARE(clipboard.writes, std::vector<std::string>{markup});
        // The input method's own commit of what it was told to drop deletes nothing.
        hangul::SendAfterReset(field(), QStringLiteral("녕"), framework);
        // A second copy shows that the late commit neither doubled 녕 nor removed it.
        Controls(Form1).btnCopy()->click();
        QCOMPARE(clipboard.writes, (std::vector<std::string>{markup, markup}));
        QCOMPARE(field()->toPlainText(), QStringLiteral("안녕"));
    }

    void colourChosenDuringACompositionComesAfterIt() {
        RecordingClipboard clipboard;
        field()->setFocus();
        hangul::Send(field(), hangul::kAnnyeongComposing);
        Controls(Form1).ColorBox()->setFocus();
        // The key picks red by its first letter, and the focus must then return to the field by
        // itself.
        QTest::keyClick(Controls(Form1).ColorBox(), 'r');
        QCOMPARE(QApplication::focusWidget(), field());
        hangul::Send(field(), hangul::kGaComposing);
        hangul::Send(field(), hangul::Committed(QStringLiteral("가")));
        Controls(Form1).btnCopy()->click();
        // 안녕 was begun before the choice and stays black; 가 (B0 A1) came after it and is red.
        QCOMPARE(
            clipboard.writes,
            std::vector<std::string>{"[charname:\xBE\xC8\xB3\xE7;0 0 0][charname:\xB0\xA1;1 0 0]"});
    }

    void compositionOverTheCopiedLineTakesItsColour() {
        RecordingClipboard clipboard;
        field()->setFocus();
        TypeText(field(), QStringLiteral("ab"));
        field()->SetSelStart(0);
        field()->SetSelLength(2);
        field()->SetSelAttributesColor(clRed);
        Controls(Form1).btnCopy()->click();
        // The copy left the whole line selected, so the new syllable replaces "ab" and takes over
        // its red.
        hangul::Send(field(), hangul::kGaComposing);
        Controls(Form1).btnCopy()->click();
        QCOMPARE(clipboard.writes.back(), std::string("[charname:\xB0\xA1;1 0 0]"));
    }
};

QObject* NewCompositionCommandsTest() {
    return new CompositionCommandsTest;
}

#include "composition_test.moc"
