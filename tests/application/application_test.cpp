// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractButton>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRawFont>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTranslator>

#include <stdexcept>

#include "platform/application/application.h"
#include "platform/application/eventhandler.h"
#include "platform/application/messagedlg.h"
#include "platform/application/qttranslation.h"
#include "platform/application/title.h"

namespace {

// Calls `act` on the message box as soon as it is shown.
void WhenMessageBoxShows(std::function<void(QMessageBox*)> act) {
    // The box's own event loop blocks the code that opens it, so the answer has to come from a
    // timer that this loop runs. Call this before opening the box; afterwards is too late.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            // Stopped before `act`, which may itself run events while the box is still open and
            // would otherwise be called again. The timer can't be deleted outright inside its own
            // signal.
            timer->stop();
            timer->deleteLater();
            act(box);
        }
    });
    timer->start();
}

}  // namespace

// Qt Test runs each private slot as a test; one whose name ends in _data fills the rows for the
// slot named without that ending, which then runs once per row. The exception presenter outlives
// the test that sets it while its captures refer to that test's locals, so a test that raises must
// first set its own.
class ApplicationTest : public QObject {
    Q_OBJECT

  private slots:
    void qtsTranslationIsInstalledForTheLocalesLanguage() {
        QTranslator* korean = InstallQtTranslation(QLocale(QLocale::Korean, QLocale::SouthKorea));
        QVERIFY(korean);
        QCOMPARE(korean->parent(), QCoreApplication::instance());
        // Two contexts are looked up, as a widget's menu texts and the standard button texts are
        // translated separately.
        QCOMPARE(QCoreApplication::translate("QLineEdit", "&Undo"), QString("실행 취소(&U)"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("취소"));
        // Taken out again because later tests compare button texts such as "OK", which an
        // installed translation could change.
        QCoreApplication::removeTranslator(korean);
        delete korean;
    }

    void theCLocaleGetsNoTranslation() {
        // Counting the application's translators before and after shows that a refused locale
        // leaves no unused object behind, which the null result alone would not.
        const auto before = QCoreApplication::instance()->findChildren<QTranslator*>().size();
        QCOMPARE(InstallQtTranslation(QLocale::c()), nullptr);
        QCOMPARE(QCoreApplication::instance()->findChildren<QTranslator*>().size(), before);
    }

    // The forms name Windows fonts that are seldom installed here; whatever way Qt is led to the
    // installed stand-in, it must be the first installed substitute's face at every designed size.
    void designedFontsDrawWithTheFaceOfTheirFirstInstalledSubstitute_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<bool>("bold");
        for (const QString& family : {QStringLiteral("굴림체"), QStringLiteral("굴림")}) {
            QTest::addRow("%s 11 px", qPrintable(family)) << family << 11 << false;
            QTest::addRow("%s 12 px bold", qPrintable(family)) << family << 12 << true;
        }
    }

    void designedFontsDrawWithTheFaceOfTheirFirstInstalledSubstitute() {
        QFETCH(QString, family);
        QFETCH(int, pixels);
        QFETCH(bool, bold);
        const QStringList substitutes = QFont::substitutes(family);
        QVERIFY(!substitutes.isEmpty());
        // With the designed font present Qt has no need of a substitute, so there would be nothing
        // to compare.
        if (!QFontDatabase::styles(family).isEmpty()) {
            QSKIP("the designed font itself is installed");
        }
        // The order of the list matters: the first family that has any style is the expected one,
        // even when later ones are installed too.
        QString installed;
        for (const QString& substitute : substitutes) {
            if (!QFontDatabase::styles(substitute).isEmpty()) {
                installed = substitute;
                break;
            }
        }
        if (installed.isEmpty()) {
            QSKIP("none of its substitutes is installed");
        }
        QFont designed(family);
        QFont standIn(installed);
        for (QFont* font : {&designed, &standIn}) {
            font->setPixelSize(pixels);
            font->setBold(bold);
        }
        // QFont keeps the family that was asked for, while QFontInfo tells what it was resolved
        // to; hence the designed name here and the substitute's below.
        QCOMPARE(designed.family(), family);
        QCOMPARE(QFontInfo(designed).family(), QFontInfo(standIn).family());
        QCOMPARE(QFontInfo(designed).styleName(), QFontInfo(standIn).styleName());
        QCOMPARE(QFontInfo(designed).pixelSize(), pixels);
        const QRawFont drawn = QRawFont::fromFont(designed);
        const QRawFont expected = QRawFont::fromFont(standIn);
        // A font's head table holds a checksum over the whole font, so this tells apart files that
        // share a family and style name.
        QCOMPARE(drawn.fontTable("head"), expected.fontTable("head"));
        const QString text = QStringLiteral("가나다 Abc 123");
        // Hangul, Latin letters and digits together, so that a face which covers just some of them
        // and leaves the rest to another font shows up in the glyphs or their widths.
        const QList<quint32> glyphs = drawn.glyphIndexesForString(text);
        QCOMPARE(glyphs, expected.glyphIndexesForString(text));
        QCOMPARE(drawn.advancesForGlyphIndexes(glyphs), expected.advancesForGlyphIndexes(glyphs));
    }

    // The rows follow one path: the folder is dropped, the name is cut at its first full stop, the
    // first letter is made upper case and the rest lower. "/a/b/ChatColor.v2.bin" becomes
    // "ChatColor.v2.bin", then "ChatColor", then "Chatcolor".
    void titleFromExecutableName_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("plain") << "/usr/bin/chatcolor"
                               << "chatcolor";
        QTest::newRow("mixed case") << "/opt/ChatColor"
                                    << "Chatcolor";
        QTest::newRow("cut at first stop") << "/a/b/ChatColor.v2.bin"
                                           << "Chatcolor";
        QTest::newRow("no folder") << "CHAT"
                                   << "Chat";
        QTest::newRow("folder with stop") << "/home/u.x/Tool"
                                          << "Tool";
        // The cut falls before the first character, so an empty title is the expected result.
        QTest::newRow("leading stop") << "/usr/bin/.hidden"
                                      << "";
        // A name of a single letter is left as it is, though a longer one would be capitalised.
        QTest::newRow("one letter") << "x"
                                    << "x";
        QTest::newRow("digits kept") << "./Chat2Color"
                                     << "Chat2color";
        QTest::newRow("hangul") << "/bin/색상AB"
                                << "색상ab";
    }
    void titleFromExecutableName() {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(ApplicationTitleFromPath(path), title);
    }

    // What decides is how the last character sorts against the full stop (0x2E): the blank (0x20),
    // "!" (0x21) and "," (0x2C) come before it and add nothing, while "/" (0x2F), digits, letters
    // and Hangul come after it and get one. An empty message has no last character and stays
    // empty.
    void fullStopAppendedAfterLettersAndDigits_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("text");
        QTest::newRow("letter") << "Cannot open clipboard"
                                << "Cannot open clipboard.";
        QTest::newRow("digit") << "Error 5"
                               << "Error 5.";
        QTest::newRow("full stop") << "Done."
                                   << "Done.";
        QTest::newRow("exclamation") << "Stop!"
                                     << "Stop!";
        QTest::newRow("blank") << "Trailing "
                               << "Trailing ";
        QTest::newRow("comma sorts before") << "a,"
                                            << "a,";
        QTest::newRow("slash sorts after") << "a/"
                                           << "a/.";
        QTest::newRow("hangul") << "실패"
                                << "실패.";
        QTest::newRow("empty") << ""
                               << "";
    }
    void fullStopAppendedAfterLettersAndDigits() {
        QFETCH(QString, message);
        QFETCH(QString, text);
        QCOMPARE(ExceptionMessageText(message), text);
    }

    // Both handlers must return normally, or the exception would end the test before the
    // comparison. The thrown 42 carries no text of its own, so a fixed message takes its place.
    void handlerExceptionReachesThePresenterOnly() {
        QStringList shown;
        TApplication::SetExceptionPresenter([&shown](const QString& text) { shown << text; });
        bool after = false;
        platform::InvokeHandler([] { throw std::runtime_error("Cannot open clipboard"); });
        after = true;
        platform::InvokeHandler([] { throw 42; });
        QCOMPARE(shown, (QStringList{"Cannot open clipboard.", "Unknown exception."}));
        QVERIFY(after);
    }

    void exceptionFromAnotherThreadIsShownOnTheUserInterfaceThread() {
        QThread* shownOn = nullptr;
        QString text;
        TApplication::SetExceptionPresenter([&](const QString& t) {
            shownOn = QThread::currentThread();
            text = t;
        });
        QThread* worker = QThread::create(
            [] { platform::InvokeHandler([] { throw std::runtime_error("Worker failed"); }); });
        worker->start();
        // This blocks the user interface thread without running its events, so the presenter can't
        // have run there yet; QTRY_COMPARE below runs the events that let it.
        worker->wait();
        delete worker;
        QTRY_COMPARE(text, QString("Worker failed."));
        QCOMPARE(shownOn, QThread::currentThread());
    }

    void exceptionsRaisedWhileABoxIsOpenWaitTheirTurn() {
        QStringList shown;
        TApplication::SetExceptionPresenter([&shown](const QString& text) {
            shown << text;
            // Only the first call raises another exception; raising on each call would never come
            // to an end.
            if (shown.size() == 1) {
                // A handler that runs in the box's nested loop fails too.
                platform::InvokeHandler([] { throw std::runtime_error("Second"); });
                // Still one: the second message is held back while the presenter is busy with the
                // first.
                QCOMPARE(shown.size(), 1);
            }
        });
        platform::InvokeHandler([] { throw std::runtime_error("First"); });
        // No events are run in between, so the waiting message must have been shown before the
        // outer InvokeHandler returned.
        QCOMPARE(shown, (QStringList{"First.", "Second."}));
    }

    void exceptionBoxHasStopIconOkAndTheTitle() {
        TApplication::SetExceptionPresenter([](const QString& text) { ShowExceptionBox(text); });
        // The box takes its caption from the application name, so the test sets a known one
        // instead of relying on the executable's.
        QApplication::setApplicationName("Chatcolor");
        QString caption, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        int buttons = 0;
        WhenMessageBoxShows([&](QMessageBox* box) {
            caption = box->windowTitle();
            text = box->text();
            icon = box->icon();
            buttons = box->buttons().size();
            QTest::keyClick(box, Qt::Key_Return);
        });
        // Returns only once the box is closed, so the captured values are complete when they are
        // compared.
        platform::InvokeHandler([] { throw std::runtime_error("Cannot open clipboard"); });
        QCOMPARE(caption, QString("Chatcolor"));
        QCOMPARE(text, QString("Cannot open clipboard."));
        QCOMPARE(icon, QMessageBox::Critical);
        QCOMPARE(buttons, 1);
    }

    void warningBoxHasWarningIconOkAndTheTitle() {
        QApplication::setApplicationName("Chatcolor");
        QString caption, text;
        QStringList buttons;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        WhenMessageBoxShows([&](QMessageBox* box) {
            caption = box->windowTitle();
            text = box->text();
            icon = box->icon();
            for (auto* button : box->buttons()) {
                buttons << button->text();
            }
            // Esc has to close a box whose sole button is OK; otherwise ShowWarningBox would not
            // return.
            QTest::keyClick(box, Qt::Key_Escape);
        });
        ShowWarningBox("클립보드에 있는 글은 채팅 마크업이 아닙니다.");
        QCOMPARE(caption, QString("Chatcolor"));
        QCOMPARE(text, QString("클립보드에 있는 글은 채팅 마크업이 아닙니다."));
        QCOMPARE(icon, QMessageBox::Warning);
        QCOMPARE(buttons, QStringList{"OK"});
        QVERIFY(!QApplication::activeModalWidget());
    }

    void informationMessage_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Esc") << int(Qt::Key_Escape);
        // Stands for no key at all: the test clicks the button when it meets this value.
        QTest::newRow("OK clicked") << int(Qt::Key_unknown);
    }
    void informationMessage() {
        QFETCH(int, key);
        QString caption, text, buttonText;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        bool centred = false;
        WhenMessageBoxShows([&](QMessageBox* box) {
            caption = box->windowTitle();
            text = box->text();
            icon = box->icon();
            QCOMPARE(box->buttons().size(), 1);
            buttonText = box->buttons().first()->text();
            // The one button is both default and escape button, which is why Enter, Esc and a
            // click all end in mrOk.
            QCOMPARE(box->defaultButton(), box->buttons().first());
            QCOMPARE(box->escapeButton(), box->buttons().first());
            const QPoint screenCentre = box->screen()->availableGeometry().center();
            // Halving odd sizes can put the centre off by one pixel each way; one across and one
            // down make a distance of 2, still accepted.
            centred = (box->frameGeometry().center() - screenCentre).manhattanLength() <= 2;
            if (key == Qt::Key_unknown) {
                box->buttons().first()->click();
            } else {
                QTest::keyClick(box, Qt::Key(key));
            }
        });
        const int result = MessageDlg("첫 줄\r\n둘째 줄", TMsgDlgType::mtInformation);
        QCOMPARE(result, int(mrOk));
        QCOMPARE(caption, QString("Information"));
        // The line break must arrive as it was passed, with its carriage return.
        QCOMPARE(text, QString("첫 줄\r\n둘째 줄"));
        QCOMPARE(icon, QMessageBox::Information);
        QCOMPARE(buttonText, QString("OK"));
        QVERIFY(centred);
        QVERIFY(!QApplication::activeModalWidget());
    }

    void yesNoQuestion_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("yes");
        QTest::newRow("Y") << int(Qt::Key_Y) << int(Qt::NoModifier) << true;
        QTest::newRow("Alt+Y") << int(Qt::Key_Y) << int(Qt::AltModifier) << true;
        QTest::newRow("N") << int(Qt::Key_N) << int(Qt::NoModifier) << false;
        QTest::newRow("Alt+N") << int(Qt::Key_N) << int(Qt::AltModifier) << false;
        // A key pressed too soon, or a second Enter meant for the window before, deletes nothing.
        QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier) << false;
        QTest::newRow("Esc") << int(Qt::Key_Escape) << int(Qt::NoModifier) << false;
    }
    void yesNoQuestion() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, yes);
        QStringList buttons;
        QString caption, defaultButton;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        bool answered = false;
        WhenMessageBoxShows([&](QMessageBox* box) {
            caption = box->windowTitle();
            icon = box->icon();
            for (QAbstractButton* button : box->buttons()) {
                buttons << button->text();
            }
            // A box may have no default button; the empty text then fails the comparison below
            // instead of a null pointer being followed.
            defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
            // Shortcuts such as Alt+Y reach a button only in the active window, so the key waits
            // until the box is active.
            QVERIFY(QTest::qWaitForWindowActive(box));
            QTest::keyClick(box, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            answered = QTest::qWaitFor([box] { return !box->isVisible(); }, 5000);
            // A key that does nothing would leave AskYesNo waiting for good. Rejecting the box
            // after five seconds lets it return, and `answered` then fails the test with a message
            // of its own.
            if (!answered) {
                box->reject();
            }
        });
        const bool answer = AskYesNo("삭제할까요?");
        QVERIFY2(answered, "the key left the question open");
        QCOMPARE(answer, yes);
        QCOMPARE(caption, QApplication::applicationName());
        QCOMPARE(icon, QMessageBox::Question);
        QCOMPARE(buttons, (QStringList{"예(&Y)", "아니요(&N)"}));
        // No is the default, which is what makes the Enter row expect false.
        QCOMPARE(defaultButton, QString("아니요(&N)"));
        QVERIFY(!QApplication::activeModalWidget());
    }
};

int main(int argc, char** argv) {
    // Widgets and fonts need the application object, so it is made before the tests and outlives
    // them.
    TApplication app(argc, argv);
    ApplicationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "application_test.moc"
