// SPDX-License-Identifier: GPL-3.0-or-later
// The guard against unexpected modal windows, as every Qt Test program holds it: the first test
// must fail by it, within seconds and naming the box, and the others pass. The CMake
// registration checks the output for exactly that.
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <optional>

#include "platform/application/application.h"
#include "platform/application/messagedlg.h"
#include "tests/support/modalguard.h"

class ModalGuardTest : public QObject {
    Q_OBJECT
  private slots:
    // Fails: nothing answers the box, which would otherwise wait for a user (and the test for
    // the registration's timeout).
    void anUnansweredBoxFailsTheTestAndIsClosed() {
        ShowWarningBox(QStringLiteral("nobody answers this box"));
        QVERIFY(!QApplication::activeModalWidget());
    }

    // A box the test is answering stays open as long as the answer takes.
    void aBoxBeingAnsweredIsLeftAlone() {
        QTimer poll;
        std::optional<AnsweringModal> answering;
        QPointer<QMessageBox> seen;
        connect(&poll, &QTimer::timeout, this, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                poll.stop();
                seen = box;
                answering.emplace(box);
                QTimer::singleShot(7000, box, [&answering, box] {
                    answering.reset();
                    box->accept();
                });
            }
        });
        poll.start(10);
        ShowInformationBox(QStringLiteral("the test answers this box after a while"));
        QVERIFY(seen.isNull() || !seen->isVisible());
    }
};

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    ModalGuardTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "modalguard_test.moc"
