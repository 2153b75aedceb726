// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/application/application.h"
#include "settings/settingsstore.h"
#include "tests/support/cp949text.h"
#include "tests/support/formcontrols.h"
#include "tests/support/mnemonics.h"
#include "tests/support/privatesettings.h"
#include "tests/ui/formfixture.h"
#include "ui/entryname.h"
#include "ui/keptlinesdialog.h"

namespace {

// The settings file's lock, taken through a descriptor of its own as another copy of the program
// would take it. A save that waited for it would never end: it is let go when the test is done,
// or in the end after half a minute.
class LockHeldElsewhere {
  public:
    // Opening creates the lock file when it is missing, though not its folder. flock ties the lock
    // to this open file description, so a save in the same process that opens the file again is
    // refused as another process would be. The thread starts in the body, once the mutex, the
    // condition and the flag it uses have been constructed.
    explicit LockHeldElsewhere(const QString& path)
        : fd_(open(path.toLocal8Bit().constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        // A failed open leaves fd_ negative and skips flock, so Held() then reports false. flock
        // without LOCK_NB waits until the lock is granted.
        held_ = fd_ >= 0 && flock(fd_, LOCK_EX) == 0;
        release_ = std::thread([this] {
            std::unique_lock<std::mutex> lock(mutex_);
            // The predicate covers a finish set before the wait began as well as a spurious
            // wake-up. When the wait ends by either way the mutex is held again, as LetGo()
            // requires.
            done_.wait_for(lock, std::chrono::seconds(30), [this] { return finished_; });
            LetGo();
        });
    }
    // Ends the thread's wait early and joins it, because destroying a joinable std::thread
    // terminates the program. The inner block gives the mutex back before the join; holding it
    // there would deadlock, since the thread needs it to wake.
    ~LockHeldElsewhere() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            finished_ = true;
        }
        done_.notify_one();
        release_.join();
    }
    // One object owns the descriptor and the thread; a copy would close the same descriptor number
    // a second time.
    LockHeldElsewhere(const LockHeldElsewhere&) = delete;
    LockHeldElsewhere& operator=(const LockHeldElsewhere&) = delete;

    // Tells whether the constructor got the lock. It stays true after Release(), so it is of use
    // only right after construction.
    bool Held() const { return held_; }
    // Lets go now; false when it had let go already.
    bool Release() {
        // The thread may reach its timeout at the same moment. Its wait gives up the mutex while
        // it sleeps, so this call does not have to sit out the half minute.
        const std::lock_guard<std::mutex> lock(mutex_);
        return LetGo();
    }

  private:
    // The caller holds mutex_. Closing the descriptor drops the flock lock, and the -1 makes a
    // second call return false instead of closing a number that the process may have reused
    // meanwhile.
    bool LetGo() {
        if (fd_ < 0) {
            return false;
        }
        close(fd_);
        fd_ = -1;
        return true;
    }

    int fd_;
    // Written only in the constructor, before the thread starts, and therefore read without the
    // mutex.
    bool held_ = false;
    std::mutex mutex_;
    std::condition_variable done_;
    // Guarded by mutex_; set once, by the destructor.
    bool finished_ = false;
    std::thread release_;
};

// The folder is derived from the private settings file's path, so RemoveSettings() stays within
// the tests' own settings.
QString SettingsFolder() {
    return QFileInfo(PrivateSettingsFile()).path();
}

// The settings folder as a test starts: none yet, as on a first start.
void RemoveSettings() {
    // One of the two calls finds nothing to do: a plain file is removed here, a folder by the next
    // line. The plain file comes from the test of a failed save.
    QFile::remove(SettingsFolder());  // a file in the folder's place
    QDir(SettingsFolder()).removeRecursively();
}

// What the settings file holds now, read as the program's next start reads it.
std::vector<settings::KeptLine> KeptLinesOnDisk() {
    // A fresh store has nothing but what it loads, so a comparison with the form's store shows
    // what was really written. The lines are returned by value because the store ends with this
    // function.
    settings::SettingsStore store(PrivateSettingsFile().toStdString());
    store.Load();
    return store.KeptLines();
}

}  // namespace

// Keeping the field's line under a name and putting a kept line back, as the context menu's last
// two items do, and the dialog of the kept lines.
class KeptLinesTest : public QObject {
    Q_OBJECT

    TRichEdit* Field() { return Controls(Form1).RichEdit(); }

    // "가나 abc" in three colours, the selection as the user left it.
    void TypeColouredLine() {
        // Positions count code page 949 bytes: 가 is 0-1, 나 2-3, the blank 4 and abc 5-7. Red
        // covers 가, lime 나 and blue "ab", while the blank and the c keep the typing colour. The
        // selection starts at byte 2 and takes three bytes, 나 and the blank.
        TypeText(Field(), "가나 abc");
        ColourField(0, 2, clRed);
        ColourField(2, 2, clLime);
        ColourField(5, 2, clBlue);
        Field()->SetSelStart(1 * 2);
        Field()->SetSelLength(3);
    }
    // Keeps the line as the menu's item does, the item enabled as the menu shows it; each window
    // that opens takes the next answer.
    void Keep(std::vector<ModalAnswerSequence::Answer> answers) {
        // The answers must be in place before the click, which opens modal windows.
        // PopupMenuPopup() comes first because it brings the items' enabled state up to date, and
        // a disabled item ignores Click().
        ModalAnswerSequence answering(std::move(answers));
        Form1->PopupMenuPopup(Controls(Form1).PopupMenu());
        Controls(Form1).N10()->Click();
        QTRY_COMPARE(QApplication::focusWidget(), Field());
    }
    // Opens the kept lines' dialog; `act` sees it and may close it (it is closed afterwards).
    void RunKeptLines(const std::function<void(TKeptLinesDialog*)>& act) {
        // The menu is opened before the click for the same reason as in Keep(): the item is
        // enabled only once the menu has seen that a kept line exists.
        RunDialog<TKeptLinesDialog>(
            [] {
                Form1->PopupMenuPopup(Controls(Form1).PopupMenu());
                Controls(Form1).N11()->Click();
            },
            act);
        QTRY_COMPARE(QApplication::focusWidget(), Field());
    }
    // Needs a line of that name in the list. The name is captured by value, and the line goes into
    // the field through the dialog's own button.
    void PutBack(const std::string& name) {
        RunKeptLines([name](TKeptLinesDialog* dialog) {
            QVERIFY(dialog->Choose(name));
            Controls(dialog).PutBackButton()->click();
        });
    }
  private slots:
    // Runs before each test and each data row. The settings go first because the form reads them
    // as it is created; a file left over would bring its lines into the new test.
    void init() {
        RemoveSettings();
        CreateMainForm();
        Field()->setFocus();
    }
    // Qt Test calls this after a failed test too, so a file or folder made by one test does not
    // reach the next.
    void cleanup() {
        DestroyMainForm();
        RemoveSettings();
    }

    void theItemsComeBelowTheOthersAfterASeparator() {
        const QList<QAction*> items = Controls(Form1).PopupMenu()->actions();
        // Seven items come first, then N8 at index 7, the separator at 8 and the two items tested
        // here at 9 and 10.
        QCOMPARE(items.size(), 11);
        QCOMPARE(items[7], Controls(Form1).N8());
        QVERIFY(Controls(Form1).N9()->isSeparator());
        QCOMPARE(items[8], Controls(Form1).N9());
        QCOMPARE(items[9], Controls(Form1).N10());
        QCOMPARE(items[10], Controls(Form1).N11());
        QCOMPARE(Controls(Form1).N10()->Caption(), QString("줄 보관..."));
        QCOMPARE(Controls(Form1).N11()->Caption(), QString("보관한 줄..."));
        // A shortcut of 0 means that the item has none.
        QCOMPARE(Controls(Form1).N10()->ShortCut(), 0);
        QCOMPARE(Controls(Form1).N11()->ShortCut(), 0);
    }

    void theItemsAreOfferedOnlyWhenTheyCanAct() {
        // Walks through three states: an empty field with no kept line offers neither item, a
        // field with text only the keeping, and an emptied field with a kept line only the dialog.
        QList<QAction*> enabled = EnabledItemsOfTheOpenedMenu();
        QVERIFY(!enabled.contains(Controls(Form1).N10()) &&
                !enabled.contains(Controls(Form1).N11()));
        TypeText(Field(), "a");
        enabled = EnabledItemsOfTheOpenedMenu();
        QVERIFY(enabled.contains(Controls(Form1).N10()) &&
                !enabled.contains(Controls(Form1).N11()));
        Keep({Named("a")});
        // The field holds just "a", so one Backspace empties it, while the line kept a moment ago
        // remains.
        QTest::keyClick(Field(), Qt::Key_Backspace);
        enabled = EnabledItemsOfTheOpenedMenu();
        QVERIFY(!enabled.contains(Controls(Form1).N10()) &&
                enabled.contains(Controls(Form1).N11()));
    }

    void keepingStoresTheBytesTheCopyWritesAndLeavesTheSelection() {
        TypeColouredLine();
        QString suggested;
        // The second argument receives the name that the input window proposed before the answer
        // overwrote it. It is the field's text without its colours.
        Keep({Named("인사", &suggested)});
        QCOMPARE(suggested, QString("가나 abc"));
        // Keeping takes the whole line although only three bytes are selected, and must leave that
        // selection as it was.
        QCOMPARE(Field()->SelStart(), 2);
        QCOMPARE(Field()->SelLength(), 3);
        QTRY_COMPARE(QApplication::focusWidget(), Field());
        RecordingClipboard clipboard;
        const std::string copied = Copied(clipboard);
        QCOMPARE(Form1->Settings().KeptLines().size(), std::size_t{1});
        const settings::KeptLine* kept = Form1->Settings().FindKeptLine("인사");
        QVERIFY(kept);
        // The kept markup and the copied one are compared byte for byte, so both commands have to
        // write tags, colours and code page alike.
        QCOMPARE(kept->markup, copied);
        QCOMPARE(KeptLinesOnDisk(), Form1->Settings().KeptLines());
    }

    void theNameStartsFromTheFieldsLine_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        // The ideographic space U+3000 counts as a blank and is trimmed like an ordinary one.
        QTest::newRow("blanks at the ends") << " \u3000안녕 "
                                            << "안녕";
        // Each break character becomes a blank of its own: LF gives one, CR LF gives two.
        QTest::newRow("line breaks") << "a\nb\r\nc"
                                     << "a b  c";
        // The tab inside turns into a blank; the DEL at the end leaves nothing behind, not even a
        // trailing blank.
        QTest::newRow("control characters") << "a\tb\x7f"
                                            << "a b";
        // The limit counts characters, not bytes: 64 syllables remain of 70, although they take
        // 128 bytes in code page 949.
        QTest::newRow("too long") << QString(70, u'가') << QString(64, u'가');
        // The cut after 64 characters leaves 63 letters and one blank, and that blank goes as
        // well. Trimming only before the cut would leave it there.
        QTest::newRow("cut before a blank") << QString(63, u'a') + "  b" << QString(63, u'a');
        QTest::newRow("blanks only") << "   "
                                     << "";
    }
    void theNameStartsFromTheFieldsLine() {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QCOMPARE(TextAsName(text), name);
    }

    void aTakenNameIsReplacedOnlyWhenTheUserSaysSo() {
        TypeText(Field(), "first");
        Keep({Named("x")});
        // Copied into a string, since the line this pointer leads to is replaced further down.
        const std::string first = Form1->Settings().FindKeptLine("x")->markup;
        // Typed after "first", so the field's markup now differs from the kept one and a
        // replacement can be told from no change.
        TypeText(Field(), " second");
        QString question;
        // "아니요" asks for another name again, which is cancelled.
        Keep({Named(" x "), Pressed("아니요(&N)", &question), Cancelled()});
        // The user typed " x ", but the question quotes the name without its blanks. The ends are
        // trimmed before the name is compared with those in use.
        QVERIFY2(question.contains("\"x\""), qPrintable(question));
        QCOMPARE(Form1->Settings().FindKeptLine("x")->markup, first);
        Keep({Named("x"), Pressed("예(&Y)")});
        // Still one line: the new markup took the place of the old one under the same name.
        QCOMPARE(Form1->Settings().KeptLines().size(), std::size_t{1});
        QVERIFY(Form1->Settings().FindKeptLine("x")->markup != first);
        QCOMPARE(KeptLinesOnDisk(), Form1->Settings().KeptLines());
    }

    void aNameThatCannotBeStoredIsSaidAndAskedAgain_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        // Two blanks are trimmed to nothing, so this counts as an empty name.
        QTest::newRow("empty") << "  "
                               << "이름을 입력하세요.";
        // One character over the limit of 64. A typed name is refused here, whereas a name
        // proposed from the field's text is shortened.
        QTest::newRow("too long") << QString(65, u'가') << "이름은 64자까지 쓸 수 있습니다.";
        QTest::newRow("control character") << "a\tb"
                                           << "이름에는 줄 바꿈이나 제어 문자를 쓸 수 없습니다.";
    }
    void aNameThatCannotBeStoredIsSaidAndAskedAgain() {
        QFETCH(QString, name);
        QFETCH(QString, message);
        TypeText(Field(), "abc");
        QString said;
        QString askedAgainWith;
        // Three windows in a row: the name, the message refusing it and the name asked for again.
        Keep({Named(name), Pressed("OK", &said), Named("good", &askedAgainWith)});
        QCOMPARE(said, message);
        // The second question starts from the refused name exactly as typed, blanks and tab
        // included, so the user can correct it.
        QCOMPARE(askedAgainWith, name);
        QCOMPARE(Form1->Settings().KeptLines().size(), std::size_t{1});
        QVERIFY(Form1->Settings().FindKeptLine("good"));
    }

    void cancellingKeepsNothing() {
        TypeText(Field(), "abc");
        Keep({Cancelled()});
        QVERIFY(Form1->Settings().KeptLines().empty());
        // init() removed the settings, and neither creating the form nor a cancelled keeping
        // writes the file.
        QVERIFY(!QFile::exists(PrivateSettingsFile()));
        QTRY_COMPARE(QApplication::focusWidget(), Field());
    }

    void aLinePutBackCopiesTheBytesItWasKeptWithInOneUndoStep() {
        TypeColouredLine();
        RecordingClipboard clipboard;
        // Taken before anything changes; the copy after putting the line back has to match these
        // bytes.
        const std::string before = Copied(clipboard);
        Keep({Named("인사")});
        Field()->SetSelStart(0);
        Field()->SetSelLength(Field()->GetTextLen());
        TypeText(Field(), "other");
        // The caret stands inside "other" with nothing selected. The text checked below holds no
        // part of "other", so putting back replaces the whole line and does not insert at the
        // caret.
        Field()->SetSelStart(2);
        PutBack("인사");
        QTRY_COMPARE(QApplication::focusWidget(), Field());
        // The four escaped bytes are 가나 in code page 949. LinesText() ends the line with CR LF.
        QCOMPARE(Field()->LinesText(), std::string("\xB0\xA1\xB3\xAA abc\r\n"));
        QCOMPARE(Copied(clipboard), before);
        // A single undo has to bring back "other". Had the removal and the insertion been two
        // steps, the field would be empty here.
        QTest::keyClick(Field(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Field()->LinesText(), std::string("other\r\n"));
    }

    void aLineTooLongForTheFieldIsCutToItsLimit() {
        const std::string text(300, 'a');
        // Put straight into the form's store, without a window or a save. The store accepts 300
        // bytes of text; the cut comes when the line is put back.
        QCOMPARE(Form1->Settings().PutKeptLine({"long", "[charname:" + text + ";1 0 0]"}),
                 settings::EntryFault::None);
        PutBack("long");
        QCOMPARE(Field()->GetTextLen(), Field()->MaxLength());
        RecordingClipboard clipboard;
        // The field holds 256 bytes, so 44 of the 300 letters are dropped and the tag is written
        // around the rest.
        QCOMPARE(Copied(clipboard), "[charname:" + std::string(256, 'a') + ";1 0 0]");
    }

    // The preview shows what putting the line back gives, not more.
    void thePreviewOfALineTooLongForTheFieldEndsWhereTheFieldWould() {
        QCOMPARE(Form1->Settings().PutKeptLine(
                     {"long", "[charname:" + std::string(200, 'a') +
                                  ";1 0 0][charname:" + Repeat(kHangul, 100) + ";0 1 0]"}),
                 settings::EntryFault::None);
        RunKeptLines([](TKeptLinesDialog* dialog) {
            QVERIFY(dialog->Choose("long"));
            // The 200 Latin bytes leave 56 of the field's 256. A syllable takes two bytes, so 28
            // of the 100 are drawn.
            const TGradientPreview::Runs expected{{QString(200, u'a'), QColor(255, 0, 0)},
                                                  {QString(28, u'가'), QColor(0, 255, 0)}};
            QCOMPARE(Controls(dialog).Preview()->DrawnRuns(), expected);
        });
    }

    // A line kept where the decimal symbol is a comma reads where it is a full stop, and the
    // copy then writes today's symbol.
    void aLineKeptWithACommaForDecimalsReadsUnderAFullStop() {
        // The channels are separated by blanks, so the comma in "0,5" can only be a decimal
        // symbol.
        QCOMPARE(
            Form1->Settings().PutKeptLine({"comma", "[charname:ab;0,5 0 0][charname:c;0 1 0]"}),
            settings::EntryFault::None);
        PutBack("comma");
        QCOMPARE(Field()->LinesText(), std::string("abc\r\n"));
        RecordingClipboard clipboard;
        QCOMPARE(Copied(clipboard), std::string("[charname:ab;0.5 0 0][charname:c;0 1 0]"));
    }

    void aLineWhoseMarkupNoLongerReadsChangesNothing() {
        TypeText(Field(), "abc");
        Field()->SetSelStart(1);
        // Channels run from 0 to 1, so 9 cannot be read. The store takes the line all the same,
        // which shows that it does not check markup when a line is put in.
        QCOMPARE(Form1->Settings().PutKeptLine({"bad", "[charname:x;9 9 9]"}),
                 settings::EntryFault::None);
        QString said;
        // Two windows are expected: the dialog, and the message that follows its button. The
        // preview is checked first and draws nothing for this line.
        ModalAnswerSequence answering({[](QWidget* window) {
                                           auto* dialog = qobject_cast<TKeptLinesDialog*>(window);
                                           QVERIFY(dialog && dialog->Choose("bad"));
                                           QVERIFY(Controls(dialog).Preview()->DrawnRuns().empty());
                                           Controls(dialog).PutBackButton()->click();
                                       },
                                       Pressed("OK", &said)});
        Form1->PopupMenuPopup(Controls(Form1).PopupMenu());
        Controls(Form1).N11()->Click();
        // Both answers were used, so the message did appear.
        QCOMPARE(answering.Answered(), std::size_t{2});
        QCOMPARE(said, QString::fromUtf8(kUnreadableKeptLineText));
        QCOMPARE(Field()->LinesText(), std::string("abc\r\n"));
        // The caret set before is still at 1, so the failed attempt did not touch the text or the
        // selection.
        QCOMPARE(Field()->SelStart(), 1);
        QTRY_COMPARE(QApplication::focusWidget(), Field());
    }

    void theDialogShowsTheChosenLineInItsColoursOnTheFieldsBackground() {
        // Stored as b, then a, to show that the dialog lists lines in the order they were kept and
        // not by name.
        Form1->Settings().PutKeptLine({"b", "[charname:x;0 0 1]"});
        Form1->Settings().PutKeptLine({"a", "[charname:\xB0\xA1;1 0 0][charname: a;0 1 0]"});
        RunKeptLines([this](TKeptLinesDialog* dialog) {
            QCOMPARE(dialog->LineCount(), 2);
            QCOMPARE(dialog->LineName(0), QString("b"));
            QCOMPARE(dialog->LineName(1), QString("a"));
            // The first row is chosen as the dialog opens, so its buttons have a line to act on at
            // once.
            QCOMPARE(dialog->ChosenRow(), 0);
            QCOMPARE(Controls(dialog).Preview()->Background(), QColor(0x57, 0x57, 0x57));
            QCOMPARE(Controls(dialog).Preview()->font(), Field()->font());
            dialog->ChooseRow(1);
            const TGradientPreview::Runs expected{{"가", QColor(255, 0, 0)},
                                                  {" a", QColor(0, 255, 0)}};
            QCOMPARE(Controls(dialog).Preview()->DrawnRuns(), expected);
            // Enter puts the chosen line back. With autoDefault on, Qt would make Delete or Close
            // the default while it has the focus, and Enter would then press that button.
            QVERIFY(Controls(dialog).PutBackButton()->isDefault());
            QVERIFY(!Controls(dialog).DeleteButton()->autoDefault() &&
                    !Controls(dialog).CloseButton()->autoDefault());
        });
    }

    // Another running copy keeps a line: the menu offers the dialog, which lists it beside this
    // run's line still unsaved, and deleting it there saves both copies' state.
    void aLineAnotherCopyKeptShowsWhenTheDialogOpens() {
        QVERIFY(!EnabledItemsOfTheOpenedMenu().contains(Controls(Form1).N11()));
        // A second store on the same path plays the other copy; the form's store learns of its
        // line only through the file.
        settings::SettingsStore other(PrivateSettingsFile().toStdString());
        other.Load();
        other.PutKeptLine({"남의 줄", "[charname:x;0 0 1]"});
        QVERIFY(other.Save().Saved());
        // Nothing was kept in this form, so opening the menu must have read the file again.
        QVERIFY(EnabledItemsOfTheOpenedMenu().contains(Controls(Form1).N11()));
        // Only in memory: this call does not save.
        Form1->Settings().PutKeptLine({"내 줄", "[charname:y;1 0 0]"});
        RunKeptLines([](TKeptLinesDialog* dialog) {
            // The line from the file comes first and the unsaved one after it.
            QCOMPARE(dialog->LineCount(), 2);
            QCOMPARE(dialog->LineName(0), QString("남의 줄"));
            QCOMPARE(dialog->LineName(1), QString("내 줄"));
            QVERIFY(dialog->Choose("남의 줄"));
            ClickAnswering(Controls(dialog).DeleteButton(), {Pressed("예(&Y)")});
        });
        // One save did both: it removed the other copy's line and wrote this run's unsaved one.
        // Writing back what the file held would have kept the deleted line.
        const std::vector<settings::KeptLine> onDisk = KeptLinesOnDisk();
        QCOMPARE(onDisk.size(), std::size_t{1});
        QCOMPARE(onDisk.front().name, std::string("내 줄"));
    }

    void deletingAsksFirstThenRemovesAndSaves() {
        Form1->Settings().PutKeptLine({"a", "[charname:a;1 0 0]"});
        Form1->Settings().PutKeptLine({"b", "[charname:b;1 0 0]"});
        RunKeptLines([](TKeptLinesDialog* dialog) {
            QVERIFY(dialog->Choose("a"));
            QString question;
            // One window answered means that the question came and no error message followed it.
            QCOMPARE(
                ClickAnswering(Controls(dialog).DeleteButton(), {Pressed("아니요(&N)", &question)}),
                std::size_t{1});
            QVERIFY2(question.contains("\"a\""), qPrintable(question));
            QCOMPARE(dialog->LineCount(), 2);
            QVERIFY(Form1->Settings().FindKeptLine("a"));
            ClickAnswering(Controls(dialog).DeleteButton(), {Pressed("예(&Y)")});
            QCOMPARE(dialog->LineCount(), 1);
            // The choice moves to the line that took the deleted one's place, so the next click on
            // Delete acts on "b".
            QCOMPARE(dialog->LineName(dialog->ChosenRow()), QString("b"));
            QVERIFY(!Form1->Settings().FindKeptLine("a"));
            ClickAnswering(Controls(dialog).DeleteButton(), {Pressed("예(&Y)")});
            QCOMPARE(dialog->LineCount(), 0);
            // With the list empty there is no line to act on, so both buttons are disabled while
            // the dialog stays open.
            QVERIFY(!Controls(dialog).PutBackButton()->isEnabled() &&
                    !Controls(dialog).DeleteButton()->isEnabled());
            QVERIFY(dialog->isVisible());
        });
        QVERIFY(Form1->Settings().KeptLines().empty());
        // Deleting the last line saves an empty list; it does not remove the file.
        QVERIFY(QFile::exists(PrivateSettingsFile()));
        QVERIFY(KeptLinesOnDisk().empty());
        QVERIFY(!EnabledItemsOfTheOpenedMenu().contains(Controls(Form1).N11()));
    }

    void aFailedSaveIsShownAndTheLineStaysInMemory() {
        // A file where the settings folder belongs: no one can write the settings, root neither.
        QDir().mkpath(QFileInfo(SettingsFolder()).path());
        // Opening for writing creates an empty file where the folder should be. RemoveSettings()
        // takes it away in cleanup().
        QFile blocker(SettingsFolder());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        TypeColouredLine();
        RecordingClipboard clipboard;
        const std::string copied = Copied(clipboard);
        QString said;
        // The name is accepted first; the second window is the message about the failed save.
        Keep({Named("인사"), Pressed("OK", &said)});
        QVERIFY2(said.contains("바꾼 내용은 프로그램을 끌 때까지 남아 있습니다."),
                 qPrintable(said));
        QVERIFY(Form1->Settings().FindKeptLine("인사"));
        // The field is overwritten first, so that the copy compared below can only come from the
        // line held in memory.
        Field()->SetSelStart(0);
        Field()->SetSelLength(Field()->GetTextLen());
        TypeText(Field(), "x");
        PutBack("인사");
        QCOMPARE(Copied(clipboard), copied);
    }

    void deletingTheBottomLineChoosesTheOneAboveIt() {
        for (const char* name : {"a", "b", "c"}) {
            Form1->Settings().PutKeptLine({name, "[charname:x;1 0 0]"});
        }
        RunKeptLines([](TKeptLinesDialog* dialog) {
            QVERIFY(dialog->Choose("c"));
            ClickAnswering(Controls(dialog).DeleteButton(), {Pressed("예(&Y)")});
            QCOMPARE(dialog->LineCount(), 2);
            // The rows were 0 to 2. With row 2 gone the choice falls back to row 1, "b", because
            // no line moved up into its place.
            QCOMPARE(dialog->ChosenRow(), 1);
            QCOMPARE(dialog->ChosenLine()->name, std::string("b"));
            QVERIFY(Controls(dialog).PutBackButton()->isEnabled() &&
                    Controls(dialog).DeleteButton()->isEnabled());
            // The focus goes back from the Delete button to the list, where the arrow keys work.
            QTRY_COMPARE(QApplication::focusWidget(), Controls(dialog).LineList());
        });
    }

    // Every byte of a full field in a colour of its own, as long a markup as a line can have.
    void aFullFieldInAColourForEachByteIsKeptWhole() {
        // The two limits are defined apart from each other and have to agree: a line kept from a
        // full field must fit.
        QCOMPARE(Field()->MaxLength(), settings::kMaxLineBytes);
        TypeText(Field(), QString(settings::kMaxLineBytes, u'a'));
        for (int i = 0; i < settings::kMaxLineBytes; ++i) {
            // Two colours take turns, so no byte has its neighbour's colour. Neighbours of one
            // colour would share a tag and the markup would be shorter than the longest possible.
            ColourField(i, 1, i % 2 == 0 ? RGB(0x20, 0x21, 0x22) : RGB(0x22, 0x21, 0x20));
        }
        RecordingClipboard clipboard;
        const std::string copied = Copied(clipboard);
        // Equal, not merely below: the store's limit is exactly the longest markup a full field
        // gives.
        QCOMPARE(copied.size(), settings::kMaxKeptLineMarkupBytes);
        Keep({Named("가득")});
        const settings::KeptLine* kept = Form1->Settings().FindKeptLine("가득");
        QVERIFY(kept);
        QCOMPARE(kept->markup, copied);
        QCOMPARE(KeptLinesOnDisk(), Form1->Settings().KeptLines());
    }

    // Another copy of the program stuck in its save holds the lock: the save that gives up says so
    // and keeps the line; a save that waits for it leaves the window's thread to its events.
    void aLockHeldElsewhereNeitherStopsTheWindowNorLosesTheLine() {
        // The lock's constructor creates the file but not the folder, so the folder has to exist
        // before it.
        QVERIFY(QDir().mkpath(SettingsFolder()));
        LockHeldElsewhere lock(PrivateSettingsFile() + ".lock");
        QVERIFY(lock.Held());
        // Keeps the failing save short; it gives up long before the half minute after which the
        // lock goes by itself.
        Form1->Settings().SetLockPatience(std::chrono::milliseconds(200));
        TypeColouredLine();
        QString said;
        Keep({Named("인사"), Pressed("OK", &said)});
        QVERIFY2(said.startsWith("다른 프로그램이 설정 파일을 쓰고 있어 저장하지 못했습니다: "),
                 qPrintable(said));
        QVERIFY2(said.endsWith("바꾼 내용은 프로그램을 끌 때까지 남아 있습니다."),
                 qPrintable(said));
        QVERIFY(Form1->Settings().FindKeptLine("인사"));
        // A save that did not get the lock has written nothing, not even a first file.
        QVERIFY(!QFile::exists(PrivateSettingsFile()));

        // The lock is let go by the window's thread itself, on its third turn after the name was
        // given: a save that held that thread would wait out its patience and fail.
        Form1->Settings().SetLockPatience(std::chrono::seconds(20));
        // Set by the answer below once the name is given, so turns of the timer before that do not
        // count.
        bool named = false;
        int turns = 0;
        bool letGoByTheWindow = false;
        QTimer turn;
        connect(&turn, &QTimer::timeout, [&] {
            // Turns count only after the name is given and no modal window is left. As the count
            // goes on past 3, Release() is called once. It returns false if the half minute had
            // already passed, and the check below then fails.
            if (named && !QApplication::activeModalWidget() && ++turns == 3) {
                letGoByTheWindow = lock.Release();
            }
        });
        turn.start(10);
        const ModalAnswerSequence::Answer name = Named("또");
        TypeText(Field(), "x");
        // Wraps the ready answer so that the flag is set after the name was entered. The second
        // answer is for a failure message; without one it would block the test.
        Keep({[&named, name](QWidget* window) {
                  name(window);
                  named = true;
              },
              Pressed("OK", &said)});
        QVERIFY2(letGoByTheWindow, qPrintable(said));
        QCOMPARE(KeptLinesOnDisk(), Form1->Settings().KeptLines());
        // The line whose save failed earlier is written along with the new one.
        QCOMPARE(KeptLinesOnDisk().size(), std::size_t{2});
    }

    // A later version's file: read, never written over, and the refusal said once.
    void aFileOfANewerVersionIsToldOnceAndLeftAlone() {
        // init() has already made a form that found no settings. Only a new form reads the file
        // written here.
        DestroyMainForm();
        QVERIFY(QDir().mkpath(SettingsFolder()));
        // The header's version is 2, and the line has a "font" key besides the name and the
        // markup.
        const QByteArray newer =
            "chatcolor-settings 2\n[line]\nname=새 줄\nmarkup=[charname:x;1 0 0]\nfont=big\n"
            "[end]\n";
        QFile file(PrivateSettingsFile());
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(newer) == newer.size());
        file.close();
        CreateMainForm();
        Field()->setFocus();
        // The line is read in spite of the newer version and the additional key.
        QVERIFY(Form1->Settings().FindKeptLine("새 줄"));
        TypeText(Field(), "abc");
        QString said;
        Keep({Named("하나"), Pressed("OK", &said)});
        QVERIFY2(
            said.startsWith("설정 파일이 이 프로그램보다 새 버전의 형식이라 덮어쓰지 않았습니다: "),
            qPrintable(said));
        QVERIFY2(said.endsWith("바꾼 내용은 프로그램을 끌 때까지 남아 있습니다."),
                 qPrintable(said));
        // The second answer is a spare. It has to stay unused, because the refusal was already
        // shown for the first name.
        ModalAnswerSequence answering({Named("둘"), Pressed("OK")});
        Form1->PopupMenuPopup(Controls(Form1).PopupMenu());
        Controls(Form1).N10()->Click();
        QCOMPARE(answering.Answered(), std::size_t{1});
        // Neither line reached the file, but both stay in memory for this run.
        QVERIFY(Form1->Settings().FindKeptLine("하나") && Form1->Settings().FindKeptLine("둘"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), newer);
        // Besides the file there is only its lock; no temporary file is left behind by the refused
        // saves.
        QCOMPARE(QDir(SettingsFolder()).entryList(QDir::Files),
                 (QStringList{"settings.conf", "settings.conf.lock"}));
    }

    void eachLabelAndButtonOfTheDialogHasAMnemonicOfItsOwn() {
        Form1->Settings().PutKeptLine({"a", "[charname:a;1 0 0]"});
        RunKeptLines([](TKeptLinesDialog* dialog) {
            const Mnemonics mnemonics = MnemonicsOf(*dialog);
            QVERIFY2(mnemonics.labelsWithoutBuddy.isEmpty(),
                     qPrintable(mnemonics.labelsWithoutBuddy.join(' ')));
            QCOMPARE(mnemonics.letters.size(), 4);
            QVERIFY2(mnemonics.EachHasOneOfItsOwn(), qPrintable(mnemonics.letters.join(' ')));
            // Alt+K must lead to the list, so a letter is checked in use and not only for being
            // unique.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_K, Qt::AltModifier);
            QTRY_COMPARE(QApplication::focusWidget(), Controls(dialog).LineList());
        });
        TypeText(Field(), "abc");
        Keep({[](QWidget* window) {
            auto* dialog = qobject_cast<QInputDialog*>(window);
            QVERIFY(dialog);
            auto* label = dialog->findChild<QLabel*>();
            // A label's mnemonic moves the focus only to its buddy, so the name field has to be
            // set as one.
            QVERIFY(label && label->buddy() == dialog->findChild<QLineEdit*>());
            QCOMPARE(QKeySequence::mnemonic(label->text()).toString(), QString("Alt+N"));
            // Rejecting ends the keeping without a line.
            dialog->reject();
        }});
    }

    void enterInTheListPutsTheLineBackAndEscapeCloses() {
        Form1->Settings().PutKeptLine({"a", "[charname:abc;1 0 0]"});
        RunKeptLines([](TKeptLinesDialog* dialog) {
            Controls(dialog).LineList()->setFocus();
            // Escape goes first: it closes the dialog with the field still empty, so the text
            // checked at the end can only come from Enter.
            QTest::keyClick(Controls(dialog).LineList(), Qt::Key_Escape);
            QVERIFY(!dialog->isVisible());
        });
        QCOMPARE(Field()->GetTextLen(), 0);
        RunKeptLines([](TKeptLinesDialog* dialog) {
            Controls(dialog).LineList()->setFocus();
            QTest::keyClick(Controls(dialog).LineList(), Qt::Key_Return);
            QVERIFY(!dialog->isVisible());
        });
        QCOMPARE(Field()->LinesText(), std::string("abc\r\n"));
        QTRY_COMPARE(QApplication::focusWidget(), Field());
    }
};

// The class is local to this source, so the test program gets its object here. It has no parent;
// the caller owns it.
QObject* NewKeptLinesTest() {
    return new KeptLinesTest;
}

#include "kept_lines_test.moc"
