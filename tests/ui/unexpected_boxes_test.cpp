// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QMessageBox>
#include <QTest>

#include <chrono>

#include "platform/application/messagedlg.h"
#include "tests/support/unexpectedboxes.h"
#include "tests/ui/formfixture.h"

// A message box that no answer of a test takes is reported, naming it, and closed, so that a
// fault that brings one up fails its test at once instead of holding it until the run's timeout.
class UnexpectedBoxesTest : public QObject {
    Q_OBJECT

    QStringList reported_;

    void WatchWithLittlePatience() {
        reported_.clear();
        WatchForUnexpectedBoxes(std::chrono::milliseconds(100),
                                [this](const QString& box) { reported_ << box; });
    }

  private slots:
    void init() { CreateMainForm(); }
    void cleanup() {
        FailOnUnexpectedBoxes();
        DestroyMainForm();
    }

    void aBoxNoAnswerTakesIsNamedAndClosed() {
        WatchWithLittlePatience();
        // Each returns only once its box is closed.
        ShowWarningBox(QStringLiteral("뜻밖의 상자"));
        QCOMPARE(reported_, QStringList{QApplication::applicationName() + ": 뜻밖의 상자"});
        // A question is closed with its escape button, which declines.
        QVERIFY(!AskYesNo(QStringLiteral("지울까요?")));
        QCOMPARE(reported_.size(), 2);
        QCOMPARE(reported_[1], QApplication::applicationName() + ": 지울까요?");
        QVERIFY(!QApplication::activeModalWidget());
    }

    void aBoxAnAnswerTakesIsLeftToIt() {
        WatchWithLittlePatience();
        WhenModalShows<QMessageBox>([](QMessageBox* box) { box->accept(); });
        ShowInformationBox(QStringLiteral("기다린 상자"));
        QVERIFY(reported_.isEmpty());
    }
};

QObject* NewUnexpectedBoxesTest() {
    return new UnexpectedBoxesTest;
}

#include "unexpected_boxes_test.moc"
