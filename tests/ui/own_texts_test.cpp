// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractButton>
#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QSpinBox>
#include <QTest>
#include <QThread>

#include <functional>
#include <memory>

#include "platform/application/messagedlg.h"
#include "platform/colordialog/colordialogwindow.h"
#include "platform/field/mimesnapshot.h"
#include "tests/support/formcontrols.h"
#include "tests/ui/formfixture.h"
#include "ui/gradientdialog.h"
#include "ui/keptlinesdialog.h"

namespace {

// The clipboard of an owner that never answers: the list of its formats comes after the wait
// that the reader takes for no answer, and empty.
class UnansweredData : public QMimeData {
  public:
    QStringList formats() const override {
        // The sleep blocks the thread that asks for the formats, so the wait happens inside the
        // call itself and is repeated on each call.
        QThread::msleep(field::MimeSnapshot::kUnansweredAfterMs);
        return {};
    }
};

// Every caption and text a window shows of its own: its title, its labels, its buttons' texts,
// the tool tips and the texts of its menus' items, in the order they were made.
QStringList TextsOf(QWidget* window) {
    // The title goes in without a check for emptiness, so entry 0 is the title in every expected
    // list below.
    QStringList texts{window->windowTitle()};
    // findChildren() searches the whole tree, each parent before its own children, and includes
    // hidden widgets. The expected lists therefore depend on the order in which a window creates
    // its widgets.
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // A label without text, such as one that holds only a picture, adds no entry.
        if (auto* label = qobject_cast<QLabel*>(widget); label && !label->text().isEmpty()) {
            texts << label->text();
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget);
                   button && !button->text().isEmpty()) {
            texts << button->text();
        }
        // A tool tip lands directly after the caption of the same widget, and a widget without a
        // caption can still add one.
        if (!widget->toolTip().isEmpty()) {
            texts << widget->toolTip();
        }
        if (auto* menu = qobject_cast<QMenu*>(widget)) {
            for (QAction* item : menu->actions()) {
                // Item texts are added even when empty, unlike captions, so a separator leaves ""
                // in the list. A shortcut written into the text stays there after its tab, as in
                // "복사\tCtrl+C".
                texts << item->text();
            }
        }
    }
    return texts;
}

// The texts of the next modal window of type T, which `open` opens; the window is closed.
template <class T>
QStringList TextsOfModal(const std::function<void()>& open,
                         const std::function<void(T*)>& prepare = {}) {
    // Shared with the answer, which outlives a failed test.
    auto texts = std::make_shared<QStringList>();
    // The answer has to be in place before open() runs, because the texts are read as soon as
    // open() returns. If no window of type T shows, the list stays empty and the comparison fails.
    WhenModalShows<T>([texts, prepare](T* window) {
        if (prepare) {
            prepare(window);
        }
        *texts = TextsOf(window);
        // The texts are copied before the window closes. For a message box with yes and no
        // buttons, closing counts as the no answer, which the kept line tests below rely on.
        window->close();
    });
    open();
    return *texts;
}

}  // namespace

// Qt's own texts follow the user's locale through Qt's translation; the program's own windows
// and message boxes keep their captions and texts in every locale. The test runs under
// LANG=ko_KR.UTF-8 and under C.UTF-8.
class OwnTextsTest : public QObject {
    Q_OBJECT

    static bool Korean() { return QLocale::system().language() == QLocale::Korean; }

  private slots:
    // Qt Test calls init() and cleanup() around each test function, so the steps inside one
    // function share a form and separate functions do not.
    void init() { CreateMainForm(); }
    void cleanup() { DestroyMainForm(); }

    void qtsOwnTextsFollowTheLocale() {
        Controls(Form1).RichEdit()->setFocus();
        TypeText(Controls(Form1).RichEdit(), "abc");
        QString firstItem;
        WhenModalShows<TGradientDialog>([&firstItem](TGradientDialog* dialog) {
            auto* edit = Controls(dialog).StepsEdit()->findChild<QLineEdit*>();
            // The caller owns a standard context menu, so the unique_ptr deletes it when the
            // lambda ends, while the line edit is still there. The item's text is copied out
            // before that.
            std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
            firstItem = menu->actions().value(0)->text();
            dialog->reject();
        });
        Controls(Form1).N5()->Click();
        // Only the start is compared, because Qt may append a tab and the shortcut to the item's
        // text. If the dialog never showed, firstItem is empty and the check fails.
        QVERIFY2(firstItem.startsWith(Korean() ? "실행 취소(&U)" : "&Undo"), qPrintable(firstItem));
    }

    void theMainWindowKeepsItsTexts() {
        QCOMPARE(
            TextsOf(Form1),
            (QStringList{"테사릴 색상글 -버전 2.2 (chatcolor 프로젝트)", "색상", "복사", "도움말",
                         "복사\tCtrl+C", "", "바탕색 변경\tCtrl+B", "", "그라데이션...",
                         "마크업 붙여넣기", "", "색상 추가...", "", "줄 보관...", "보관한 줄..."}));
    }

    void theMessageBoxesKeepTheirTexts() {
        QCOMPARE(TextsOfModal<QMessageBox>([] { Controls(Form1).BtnHelp()->click(); }),
                 (QStringList{"Information", QString::fromUtf8(kInformationText), "OK"}));
        RecordingClipboard clipboard;
        clipboard.text = QStringLiteral("not markup");
        QCOMPARE(TextsOfModal<QMessageBox>([] { Controls(Form1).N6()->Click(); }),
                 (QStringList{QApplication::applicationName(), QString::fromUtf8(kNotMarkupText),
                              "OK"}));
        clipboard.text.reset();
        // The clipboard takes ownership of the data object, hence the bare new. The recording
        // clipboard's text is dropped first, so that "not markup" no longer stands in for an
        // answer.
        QGuiApplication::clipboard()->setMimeData(new UnansweredData);
        QCOMPARE(TextsOfModal<QMessageBox>([] { Controls(Form1).N6()->Click(); }),
                 (QStringList{QApplication::applicationName(),
                              QString::fromUtf8(kClipboardUnreadText), "OK"}));
        // Clearing drops the slow data, so later steps do not meet its wait.
        QGuiApplication::clipboard()->clear();
        // This one entry serves the next three cases: its text cannot be read as markup, it is the
        // line to be deleted, and its name is the one already taken.
        Form1->Settings().PutKeptLine({"bad", "not markup"});
        QCOMPARE(TextsOfModal<QMessageBox>([] {
                     // Two answers are pending here: the message box's was set by TextsOfModal,
                     // and this one handles the list dialog from which the box opens.
                     WhenModalShows<TKeptLinesDialog>([](TKeptLinesDialog* dialog) {
                         Controls(dialog).PutBackButton()->click();
                     });
                     Controls(Form1).N11()->Click();
                 }),
                 (QStringList{QApplication::applicationName(),
                              QString::fromUtf8(kUnreadableKeptLineText), "OK"}));
        QCOMPARE(TextsOfModal<QMessageBox>([] {
                     WhenModalShows<TKeptLinesDialog>([](TKeptLinesDialog* dialog) {
                         Controls(dialog).DeleteButton()->click();
                         // click() returns once the question has been closed, and only then is the
                         // list dismissed. The question was answered with no, so "bad" is still
                         // kept for the name clash below.
                         dialog->reject();
                     });
                     Controls(Form1).N11()->Click();
                 }),
                 (QStringList{QApplication::applicationName(),
                              "보관한 줄 \"bad\"을(를) 삭제할까요?", "예(&Y)", "아니요(&N)"}));
        Controls(Form1).RichEdit()->setFocus();
        TypeText(Controls(Form1).RichEdit(), "bad");
        QCOMPARE(TextsOfModal<QMessageBox>([] {
                     // The name is taken; the question after "아니요" is cancelled.
                     WhenModalShows<QInputDialog>([](QInputDialog* dialog) {
                         // No name is entered, so the question appears only if the dialog itself
                         // offers the typed line, "bad", as the name.
                         dialog->accept();
                         // This is set before the callback returns, so it is ready when the name
                         // is asked for again after the question.
                         WhenModalShows<QInputDialog>([](QInputDialog* again) { again->reject(); });
                     });
                     Controls(Form1).N10()->Click();
                 }),
                 (QStringList{QApplication::applicationName(),
                              "\"bad\" 이름으로 보관한 줄이 이미 있습니다. 새 줄로 바꿀까요?",
                              "예(&Y)", "아니요(&N)"}));
        QCOMPARE(TextsOfModal<QMessageBox>([] { ShowExceptionBox("Unable to insert a line."); }),
                 (QStringList{QApplication::applicationName(), "Unable to insert a line.", "OK"}));
    }

    void theDialogsKeepTheirTexts() {
        Controls(Form1).RichEdit()->setFocus();
        TypeText(Controls(Form1).RichEdit(), "abc");
        // The size text can be checked by hand: one tag around "abc" in the form [charname:abc;1 0
        // 0] takes 10 + 3 + 7 = 20 bytes.
        QCOMPARE(TextsOfModal<TGradientDialog>([] { Controls(Form1).N5()->Click(); }),
                 (QStringList{"그라데이션",
                              "프리셋(&P)",
                              "저장(&V)...",
                              "삭제(&D)",
                              "시작 색상(&S)",
                              "...",
                              "색상",
                              "+",
                              "뒤에 색상 추가",
                              "−",
                              "이 색상 빼기",
                              "끝 색상(&E)",
                              "...",
                              "색상",
                              "+",
                              "뒤에 색상 추가",
                              "−",
                              "이 색상 빼기",
                              "단계(&T)",
                              "태그 1개, 마크업 20바이트",
                              "확인(&O)",
                              "취소(&C)"}));
        QCOMPARE(TextsOfModal<QInputDialog>([] { Controls(Form1).N10()->Click(); }),
                 (QStringList{"줄 보관", "이름(&N)", "확인(&O)", "취소(&C)"}));
        // The name "a" is missing from the expected texts because TextsOf() does not read the
        // entries of a list.
        Form1->Settings().PutKeptLine({"a", "[charname:abc;1 0 0]"});
        QCOMPARE(TextsOfModal<TKeptLinesDialog>([] { Controls(Form1).N11()->Click(); }),
                 (QStringList{"보관한 줄", "보관한 줄(&K)", "넣기(&P)", "삭제(&D)", "닫기(&C)"}));
        QCOMPARE(
            TextsOfModal<ColorDialogWindow>(
                [] { Controls(Form1).btnColor()->click(); },
                [](ColorDialogWindow* window) { window->ShowCustomPart(); }),
            (QStringList{"색", "사용자 지정 색 만들기(&D) >>", "확인(&O)", "취소(&C)",
                         "화면에서 색 고르기(&K)", "이 화면에서는 색을 고를 수 없습니다.",
                         "기본 색(&B)", "사용자 지정 색(&U)", "사용자 지정 색에 추가(&A)",
                         "색조(&H)", "빨강(&R)", "채도(&S)", "녹색(&G)", "광도(&L)", "파랑(&E)"}));
    }
};

// The class has no header, so other code gets the test as a plain QObject, the type QTest::qExec()
// takes. The object has no parent, so deleting it is left to the caller.
QObject* NewOwnTextsTest() {
    return new OwnTextsTest;
}

#include "own_texts_test.moc"
