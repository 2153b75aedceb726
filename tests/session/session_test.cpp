// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "tests/session/session.h"

namespace {

std::optional<long long> EnvironmentNumber(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) {
        return std::nullopt;
    }
    return std::strtoll(value, nullptr, 10);
}

}  // namespace

// Random sessions on the main form, each action checked against an independent model of the
// window. CHATCOLOR_SESSION_SEED names the first seed (alone, it replays that one seed),
// CHATCOLOR_SESSION_SEEDS how many seeds run, CHATCOLOR_SESSION_ACTIONS the actions per seed.
class SessionTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QuietOffscreenNotices(true); }
    void cleanupTestCase() { QuietOffscreenNotices(false); }

    void randomSession_data() {
        QTest::addColumn<quint64>("seed");
        QTest::addColumn<int>("actions");
        const std::optional<long long> first = EnvironmentNumber("CHATCOLOR_SESSION_SEED");
        const long long seeds =
            EnvironmentNumber("CHATCOLOR_SESSION_SEEDS").value_or(first ? 1 : 5);
        const int actions =
            static_cast<int>(EnvironmentNumber("CHATCOLOR_SESSION_ACTIONS").value_or(10000));
        for (long long i = 0; i < seeds; ++i) {
            const auto seed = static_cast<quint64>(first.value_or(1) + i);
            QTest::addRow("seed %llu", static_cast<unsigned long long>(seed)) << seed << actions;
        }
    }

    void randomSession() {
        QFETCH(quint64, seed);
        QFETCH(int, actions);
        Session session(seed);
        const std::optional<QString> failure = session.Run(actions);
        QString counts;
        for (const auto& [kind, count] : session.Counts()) {
            counts += QStringLiteral("\n  %1: %2").arg(QString::fromStdString(kind)).arg(count);
        }
        qInfo("seed %llu:%s", static_cast<unsigned long long>(seed), qPrintable(counts));
        if (failure) {
            QFAIL(qPrintable(*failure));
        }
    }
};

int RunSessionTests(int argc, char** argv) {
    SessionTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "session_test.moc"
