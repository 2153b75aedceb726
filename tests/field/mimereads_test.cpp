// SPDX-License-Identifier: GPL-3.0-or-later
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMap>
#include <QMimeData>
#include <QTest>
#include <QThread>

#include <memory>

#include "platform/field/mimesnapshot.h"
#include "tests/field/fieldwindow.h"

namespace {

// Data offered by another program, counting the questions put to it. On X11 each of them is a
// request to that program, which costs the clipboard timeout when the program does not answer:
// asking for the formats while none are known, and reading a format.
// A format without an answer costs a wait, as Qt's clipboard timeout does, and brings nothing;
// so does the list of formats of a program that does not answer at all.
class CountingMimeData : public QMimeData {
  public:
    // A format that is offered but has no entry in the answers is one the source keeps silent
    // about. An entry for a format that is not offered is never handed out.
    CountingMimeData(QStringList offered, QMap<QString, QByteArray> answers,
                     bool answersNothing = false)
        : offered_(std::move(offered)),
          answers_(std::move(answers)),
          answersNothing_(answersNothing) {}

    QStringList formats() const override {
        ++formatQueries;
        // A silent program and one that offers nothing can both end in an empty list; the wait is
        // what tells them apart.
        if (answersNothing_) {
            QThread::msleep(field::MimeSnapshot::kUnansweredAfterMs);
            return {};
        }
        return offered_;
    }
    // Both counters are mutable because formats() and retrieveData() are const, and public so that
    // a test can clear them just before the step whose questions it counts.
    mutable int formatQueries = 0;
    mutable QMap<QString, int> reads;

  protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override {
        // Looks at the list itself instead of calling formats(), which would add to the query
        // count. A format that was not offered costs no request, so it is not counted as a read.
        if (!offered_.contains(mimeType)) {
            return {};
        }
        ++reads[mimeType];
        // An entry with an empty value is an answer and comes back at once; only a missing entry
        // waits. Both count as reads.
        if (!answers_.contains(mimeType)) {
            // As Qt's X11 clipboard gives up: an empty value of the type asked for.
            QThread::msleep(field::MimeSnapshot::kUnansweredAfterMs);
            return type == QMetaType::fromType<QString>() ? QVariant(QString())
                                                          : QVariant(QByteArray());
        }
        return answers_.value(mimeType);
    }

  private:
    QStringList offered_;
    QMap<QString, QByteArray> answers_;
    // Concerns formats() alone; retrieveData() does not look at it.
    bool answersNothing_;
};

using Answers = QMap<QString, QByteArray>;

const QString kHtml = QStringLiteral("text/html");
const QString kPlain = QStringLiteral("text/plain");
const QString kUtf8 = QStringLiteral("text/plain;charset=utf-8");
const QString kUtf8String = QStringLiteral("UTF8_STRING");
const QString kText = QStringLiteral("TEXT");
const QString kString = QStringLiteral("STRING");

}  // namespace

// Pastes, drops and bare snapshots are run against counting data. Paste and drop share the table
// of AddSources(), so both must put in the same text and read the same formats for a given source.
class MimeReadsTest : public QObject {
    Q_OBJECT

  private:
    // Owns the window and through it the field; field_ may be used only between init() and
    // cleanup().
    std::unique_ptr<FieldWindow> window_;
    TRichEdit* field_ = nullptr;

    // The formats offered, the answers given (a format without one makes the reader wait and
    // brings nothing), the text the field takes and the formats read.
    static void AddSources() {
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<Answers>("answers");
        QTest::addColumn<QString>("taken");
        // Compared with the keys of a QMap, so a row lists its formats sorted, not in the order of
        // reading: capitals come before small letters, which puts STRING, TEXT and UTF8_STRING
        // ahead of text/html and text/plain.
        QTest::addColumn<QStringList>("read");
        QTest::newRow("plain text")
            << QStringList{kPlain} << Answers{{kPlain, "ab"}} << "ab" << QStringList{kPlain};
        QTest::newRow("HTML and text: the HTML")
            << QStringList{kHtml, kPlain} << Answers{{kHtml, "<b>cd</b>"}, {kPlain, "x"}} << "cd"
            << QStringList{kHtml};
        // The HTML holds an image and no characters, so it has to be read before the field can
        // know that it needs the plain text: one read of each.
        QTest::newRow("HTML without text: then the text")
            << QStringList{kHtml, kPlain} << Answers{{kHtml, "<img src=a.png>"}, {kPlain, "ef"}}
            << "ef" << QStringList{kHtml, kPlain};
        QTest::newRow("HTML answered empty: then the text")
            << QStringList{kHtml, kPlain} << Answers{{kHtml, ""}, {kPlain, "gh"}} << "gh"
            << QStringList{kHtml, kPlain};
        // Each name other programs give plain text, offered alone, as Wayland peers offer their
        // types unchanged.
        for (const QString& form : {kUtf8, kUtf8String, kText, kString}) {
            QTest::addRow("only %s", qPrintable(form))
                << QStringList{form} << Answers{{form, "ab"}} << "ab" << QStringList{form};
        }
        // The x behind UTF8_STRING would turn up in the field if that form were taken in place of
        // the first one.
        QTest::newRow("text of an X11 program on GNOME: the UTF-8 form alone")
            << QStringList{kUtf8, kUtf8String, QStringLiteral("TARGETS")}
            << Answers{{kUtf8, "\xEC\x95\x88\xEB\x85\x95"}, {kUtf8String, "x"}} << "안녕"
            << QStringList{kUtf8};
        // The form to be taken stands last in the offer, so a choice by the order offered would
        // bring s instead of cd.
        QTest::newRow("every form: the first")
            << QStringList{kString, kText, kPlain, kUtf8String, kUtf8}
            << Answers{{kString, "s"},
                       {kText, "t"},
                       {kPlain, "p"},
                       {kUtf8String, "u"},
                       {kUtf8, "cd"}}
            << "cd" << QStringList{kUtf8};
        // The reading goes on until a form brings text, here the third; the expected list holds
        // the same three formats in sorted order.
        QTest::newRow("a form answered empty: the next one")
            << QStringList{kUtf8, kUtf8String, kString}
            << Answers{{kUtf8, ""}, {kUtf8String, ""}, {kString, "ef"}} << "ef"
            << QStringList{kString, kUtf8String, kUtf8};
        // X11's names of text in Latin-1, which Wayland peers often fill with UTF-8.
        QTest::newRow("STRING in Latin-1")
            << QStringList{kString} << Answers{{kString, "\xA7"}} << "§" << QStringList{kString};
        // C2 A7 is valid UTF-8 and gives one character, where Latin-1 would give two. The lone A7
        // of the row before is not valid UTF-8, so there only Latin-1 can give the sign.
        QTest::newRow("TEXT in UTF-8")
            << QStringList{kText} << Answers{{kText, "\xC2\xA7"}} << "§" << QStringList{kText};
        QTest::newRow("HTML without text: then the UTF-8 form")
            << QStringList{kHtml, kUtf8} << Answers{{kHtml, "<img src=a.png>"}, {kUtf8, "gh"}}
            << "gh" << QStringList{kHtml, kUtf8};
        QTest::newRow("no formats known: nothing read")
            << QStringList() << Answers{} << "" << QStringList();
        // The first format left unanswered ends the attempt. Going on to the plain text would make
        // the user wait a second time.
        QTest::newRow("formats but no answer: one read")
            << QStringList{kHtml, kPlain} << Answers{} << "" << QStringList{kHtml};
    }

    // A failed check returns from this function only, not from the test that called it, so the
    // tests call it as their last step.
    static void CheckReads(const CountingMimeData& data, const QStringList& read) {
        QVERIFY(data.formatQueries <= 1);
        QCOMPARE(data.reads.keys(), read);
        // The keys show which formats were read; the counts show that none was read twice.
        for (const QString& format : read) {
            QCOMPARE(data.reads.value(format), 1);
        }
    }

  private slots:
    // Runs before every row of every test, so no text or selection carries over. When the check
    // fails, Qt Test does not run the test function.
    void init() {
        window_ = std::make_unique<FieldWindow>();
        field_ = window_->field;
        QVERIFY(ShowWithFocusInField(*window_));
    }
    void cleanup() { window_.reset(); }

    void aPasteAsksEachQuestionOnce_data() { AddSources(); }
    void aPasteAsksEachQuestionOnce() {
        QFETCH(QStringList, offered);
        QFETCH(Answers, answers);
        QFETCH(QString, taken);
        QFETCH(QStringList, read);
        // Allocated with new because the clipboard takes ownership; it must not be deleted here.
        // The pointer stays usable as long as nothing else is put on the clipboard.
        auto* data = new CountingMimeData(offered, answers);
        QGuiApplication::clipboard()->setMimeData(data);
        // Questions asked while the data was being put on the clipboard are not the paste's, so
        // the counting starts here.
        data->formatQueries = 0;
        data->reads.clear();
        QTest::keyClick(field_, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(field_->toPlainText(), taken);
        CheckReads(*data, read);
    }

    // The field is asked at every move whether it takes the data; the drop reads it once for
    // the check whether it fits and the insertion together.
    void aDropAsksEachQuestionOnce_data() { AddSources(); }
    void aDropAsksEachQuestionOnce() {
        QFETCH(QStringList, offered);
        QFETCH(Answers, answers);
        QFETCH(QString, taken);
        QFETCH(QStringList, read);
        // Drag and drop events only borrow the data, so it can live on the stack: sendEvent()
        // returns after the event has been handled.
        CountingMimeData data(offered, answers);
        const QPoint at = field_->viewport()->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(field_->viewport(), &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(field_->viewport(), &move);
        // Deciding whether to take the data may use the list of formats but must not read the data
        // itself.
        QVERIFY(data.reads.isEmpty());
        // The reads were just found empty, so only the format queries need clearing before the
        // drop is counted.
        data.formatQueries = 0;
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(field_->viewport(), &drop);
        QCOMPARE(field_->toPlainText(), taken);
        CheckReads(data, read);
    }

    void aSnapshotTellsWhetherItsSourceKeptItsDataBack_data() {
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<Answers>("answers");
        QTest::addColumn<bool>("answersNothing");
        QTest::addColumn<bool>("unanswered");
        QTest::newRow("text") << QStringList{kPlain} << Answers{{kPlain, "ab"}} << false << false;
        // Brings as little as the row with formats but no answer further down, yet at once, so it
        // must not be reported as unanswered.
        QTest::newRow("text answered empty at once")
            << QStringList{kPlain} << Answers{{kPlain, ""}} << false << false;
        QTest::newRow("nothing offered") << QStringList() << Answers{} << false << false;
        QTest::newRow("HTML without text")
            << QStringList{kHtml} << Answers{{kHtml, "<i>x</i>"}} << false << false;
        QTest::newRow("formats but no answer")
            << QStringList{kHtml, kPlain} << Answers{} << false << true;
        // Nothing is offered, so nothing can be read; the wait inside formats() is the only sign
        // of the silence.
        QTest::newRow("no answer at all") << QStringList() << Answers{} << true << true;
    }
    void aSnapshotTellsWhetherItsSourceKeptItsDataBack() {
        QFETCH(QStringList, offered);
        QFETCH(Answers, answers);
        QFETCH(bool, answersNothing);
        QFETCH(bool, unanswered);
        CountingMimeData data(offered, answers, answersNothing);
        const field::MimeSnapshot snapshot(data);
        // A source that lists its formats at once shows its silence only when one of them is read.
        // The value read does not matter here.
        if (snapshot.hasText()) {
            snapshot.text();
        } else if (snapshot.hasHtml()) {
            snapshot.html();
        }
        QCOMPARE(snapshot.Unanswered(), unanswered);
    }

    // The same data is asked for as text, as bytes, as HTML and as text again. The source must
    // still see one read of each format and at most one query for the list, the has...() questions
    // included.
    void aSnapshotConvertsWhatItReadOnce() {
        CountingMimeData data({kHtml, kPlain}, {{kHtml, "<i>gh</i>"}, {kPlain, "gh"}});
        const field::MimeSnapshot snapshot(data);
        QVERIFY(snapshot.hasHtml() && snapshot.hasText() && !snapshot.hasUrls());
        QCOMPARE(snapshot.text(), QStringLiteral("gh"));
        QCOMPARE(snapshot.data(kPlain), QByteArray("gh"));
        QCOMPARE(snapshot.html(), QStringLiteral("<i>gh</i>"));
        QCOMPARE(snapshot.text(), QStringLiteral("gh"));
        CheckReads(data, {kHtml, kPlain});
    }
};

// The result is zero when all tests pass; main adds it to its sum of failures.
int RunMimeReadsTests(int argc, char** argv) {
    MimeReadsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "mimereads_test.moc"
