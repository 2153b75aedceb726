// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

#include "platform/screenpick/portalpicker.h"
#include "platform/screenpick/portalrequest.h"

using screenpick::Availability;
using screenpick::PortalScreenPicker;
using screenpick::PortalWaits;
using State = Availability::State;
Q_DECLARE_METATYPE(State)

namespace {

// Short enough to keep the tests quick, long enough for a loaded machine's answers.
constexpr PortalWaits kWaits{1000, 1000, 1000};
// Far above either wait: reaching it means the awaited signal never came.
constexpr int kSignalWaitMs = 10000;

const QString kNoPortal =
    QStringLiteral("데스크톱 포털(xdg-desktop-portal)이 없어 화면에서 색을 고를 수 없습니다.");

// Writes one D-Bus structure of three doubles. The argument is wrapped in a QVariant as it is, so
// it can stand as a value in a string-to-variant map.
QVariant ColourArgument(double red, double green, double blue) {
    QDBusArgument argument;
    argument.beginStructure();
    argument << red << green << blue;
    argument.endStructure();
    return QVariant::fromValue(argument);
}

// Scales 0..255 channels to the 0..1 doubles sent over the bus, so 18, 52, 86 go out as about
// 0.071, 0.204, 0.337. The tests expect the very same integers back after the picker's conversion.
QVariantMap ColourResults(int red, int green, int blue) {
    return {{QStringLiteral("color"), ColourArgument(red / 255.0, green / 255.0, blue / 255.0)}};
}

// The desktop portal as far as the colour pick asks it, answering as the test sets it up, and
// recording what it was asked.
class FakePortal : public QDBusVirtualObject {
  public:
    // How property calls are met: with version 2 or 1, with an unknown-interface error, or with no
    // reply at all.
    enum class Probe { Version2, Version1, NoScreenshot, Silent };
    // How PickColor is met. The two Handle values reply first and answer afterwards,
    // AnswerBeforeHandle swaps that order, Refuse sends an error, and Silent leaves the call open.
    enum class Call { Handle, HandleOfItsOwn, AnswerBeforeHandle, Refuse, Silent };

    explicit FakePortal(const QDBusConnection& bus) : bus_(bus) {}

    QString introspect(const QString&) const override { return {}; }

    // Property calls are told by their interface, picks by their member name, and Close by both.
    // Returning false makes QtDBus send the caller an error, so a call the fake does not know
    // fails at once instead of running into a timeout.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override {
        if (message.interface() == QLatin1String("org.freedesktop.DBus.Properties")) {
            return AnswerProbe(message);
        }
        if (message.member() == QLatin1String("PickColor")) {
            return AnswerPick(message);
        }
        if (message.interface() == QLatin1String(screenpick::kRequestInterface) &&
            message.member() == QLatin1String("Close")) {
            // Close is called on the request's own path, so the recorded path tells which pick was
            // closed.
            closed << message.path();
            bus_.send(message.createReply());
            return true;
        }
        return false;
    }

    Probe probe = Probe::Version2;
    Call call = Call::Handle;
    // What the request answers once made; nothing: it never answers.
    std::optional<std::pair<uint, QVariantMap>> response;

    QStringList parentWindows;
    QList<QVariantMap> options;
    // Path of the latest pick, empty until a PickColor call arrives. Tests poll it to learn that
    // the call has reached the portal.
    QString request;
    QStringList closed;

    // Sends a further answer for the latest pick whatever `response` holds, which lets a test
    // answer late or repeatedly.
    void RespondNow(uint code, const QVariantMap& results) { Respond(request, code, results); }

  private:
    bool AnswerProbe(const QDBusMessage& message) {
        // A property Get carries two arguments, the interface and the property name. Version
        // replies are given only for exactly that question, so asking for another property gets an
        // error.
        const QList<QVariant> arguments = message.arguments();
        const bool asksVersion =
            arguments.size() == 2 &&
            arguments[0].toString() == QLatin1String(screenpick::kScreenshotInterface) &&
            arguments[1].toString() == QLatin1String("version");
        // Silence and the missing interface apply to whatever property is asked; only the two
        // version cases look at the question.
        switch (probe) {
            case Probe::Silent:
                Hold(message);
                return true;
            case Probe::NoScreenshot:
                bus_.send(message.createErrorReply(QDBusError::UnknownInterface,
                                                   QStringLiteral("No such interface")));
                return true;
            case Probe::Version1:
            case Probe::Version2:
                if (!asksVersion) {
                    return false;
                }
                // A Get reply must be a D-Bus variant, hence the QDBusVariant around the number.
                // It is unsigned, 1u or 2u.
                bus_.send(message.createReply(
                    QVariant::fromValue(QDBusVariant(probe == Probe::Version1 ? 1u : 2u))));
                return true;
        }
        return false;
    }

    bool AnswerPick(const QDBusMessage& message) {
        const QList<QVariant> arguments = message.arguments();
        // Recorded before the switch, so refused and unanswered picks count too. QList::value
        // gives an empty QVariant for a missing argument instead of reading past the end.
        parentWindows << arguments.value(0).toString();
        // A map nested in a message arrives as a QDBusArgument still to be unpacked, which
        // qdbus_cast does.
        const auto asked = qdbus_cast<QVariantMap>(arguments.value(1));
        options << asked;
        // On a received message, service() is the sender's bus name. Path and token together give
        // the request path that a caller can work out before any reply.
        request = screenpick::RequestPath(message.service(),
                                          asked.value(QStringLiteral("handle_token")).toString());
        switch (call) {
            case Call::Silent:
                Hold(message);
                return true;
            case Call::Refuse:
                bus_.send(message.createErrorReply(
                    QStringLiteral("org.freedesktop.portal.Error.NotAllowed"),
                    QStringLiteral("Not allowed")));
                return true;
            case Call::HandleOfItsOwn:
                // Replaces the path derived from the token, so the reply, later answers and the
                // expected Close all use this one.
                request = QStringLiteral("/org/freedesktop/portal/desktop/request/own/7");
                break;
            case Call::AnswerBeforeHandle:
                // The bus keeps the order of messages from one connection, so the signal sent here
                // reaches the picker ahead of the handle.
                if (response) {
                    Respond(request, response->first, response->second);
                }
                bus_.send(message.createReply(QVariant::fromValue(QDBusObjectPath(request))));
                return true;
            case Call::Handle:
                break;
        }
        // Shared end of Handle and HandleOfItsOwn: the handle goes out first, then the answer, if
        // one is set.
        bus_.send(message.createReply(QVariant::fromValue(QDBusObjectPath(request))));
        if (response) {
            Respond(request, response->first, response->second);
        }
        return true;
    }

    void Respond(const QString& path, uint code, const QVariantMap& results) {
        // The signal names no receiver, so the bus passes it only to connections that have asked
        // for such signals. One sent before the picker listens on that path is lost to it.
        QDBusMessage signal = QDBusMessage::createSignal(
            path, QLatin1String(screenpick::kRequestInterface), QStringLiteral("Response"));
        signal << code << results;
        bus_.send(signal);
    }

    // A call that is never answered.
    void Hold(const QDBusMessage& message) {
        // Tells QtDBus that the reply is left to this object, so none is sent on its behalf and
        // the caller has to run into its own time limit.
        message.setDelayedReply(true);
        held_ << message;
    }

    QDBusConnection bus_;
    QList<QDBusMessage> held_;
};

}  // namespace

// The desktop portal's road to a colour on the screen, against a portal of the test's own on a
// private bus: whether it is there, the pick it answers, and each way it may fail to.
class PortalPickerTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    QProcess daemon_;
    QString address_;
    // Shared by portal and client names, so no connection name comes back during a run. The first
    // probe row uses portal1 and client2, the row without a portal client3, and the next portal4
    // and client5.
    int connections_ = 0;
    std::unique_ptr<FakePortal> portal_;
    // QtDBus keeps named connections in a global table, so the names are held here for cleanup()
    // to find and drop them.
    QString portalConnection_;
    QString clientConnection_;

    // A portal on the bus, or none.
    FakePortal* StartPortal() {
        // The name is stored before anything can fail, so cleanup() also drops a connection whose
        // registration did not succeed.
        portalConnection_ = QStringLiteral("portal%1").arg(++connections_);
        QDBusConnection bus = QDBusConnection::connectToBus(address_, portalConnection_);
        portal_ = std::make_unique<FakePortal>(bus);
        // SubPath hands the fake calls to paths below the portal's as well. Without it, Close on a
        // request path would not arrive.
        if (!bus.registerService(QLatin1String(screenpick::kPortalService)) ||
            !bus.registerVirtualObject(QLatin1String(screenpick::kPortalPath), portal_.get(),
                                       QDBusConnection::SubPath)) {
            return nullptr;
        }
        return portal_.get();
    }

    // A connection apart from the portal's, so that calls and signals between the two really cross
    // the bus. Only the latest name is kept, so a test should call this once.
    QDBusConnection Client() {
        clientConnection_ = QStringLiteral("client%1").arg(++connections_);
        return QDBusConnection::connectToBus(address_, clientConnection_);
    }

    // A picker on the client's connection once it knows whether the portal is there.
    std::unique_ptr<PortalScreenPicker> ProbedPicker() {
        auto picker = std::make_unique<PortalScreenPicker>(Client(), kWaits);
        // Waits only while the probe is open. If it had already ended, no further signal would
        // come and the spy would sit out its full ten seconds. The wait's result is dropped
        // because callers check the state themselves.
        if (picker->CurrentAvailability().state == State::Probing) {
            QSignalSpy probed(picker.get(), &PortalScreenPicker::AvailabilityChanged);
            probed.wait(kSignalWaitMs);
        }
        return picker;
    }

  private slots:
    void initTestCase() {
        QVERIFY(folder_.isValid());
        QFile config(folder_.filePath(QStringLiteral("bus.conf")));
        QVERIFY(config.open(QIODevice::WriteOnly));
        // A bus of the test's own that starts no services: no real portal can come to it.
        config.write(
            QStringLiteral("<busconfig><type>session</type><listen>unix:dir=%1</listen>"
                           "<auth>EXTERNAL</auth><policy context=\"default\">"
                           "<allow send_destination=\"*\" eavesdrop=\"true\"/>"
                           "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>")
                .arg(folder_.path())
                .toUtf8());
        // Closing flushes the buffered text, so the daemon started next reads the whole
        // configuration.
        config.close();
        // With --nofork the bus stays the very process QProcess started, so terminate() later
        // reaches it. The address is printed to standard output, where readLine() picks it up.
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
                       QStringLiteral("--config-file=") + config.fileName()});
        QVERIFY2(daemon_.waitForStarted(kSignalWaitMs), "dbus-daemon does not start");
        // Waits for a complete line, so that half an address is never read.
        QTRY_VERIFY_WITH_TIMEOUT(daemon_.canReadLine(), kSignalWaitMs);
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
        QVERIFY(!address_.isEmpty());
    }

    void cleanupTestCase() {
        daemon_.terminate();
        daemon_.waitForFinished(kSignalWaitMs);
    }

    // QtTest runs this after each data row, also after a failed one. The test's local picker is
    // already destroyed by then.
    void cleanup() {
        if (!portalConnection_.isEmpty()) {
            // The fake holds its own reference to the connection, so disconnecting by name does
            // not close it yet. Giving up the service name explicitly frees it for the next
            // portal.
            QDBusConnection(portalConnection_).unregisterService(screenpick::kPortalService);
            QDBusConnection::disconnectFromBus(portalConnection_);
            portalConnection_.clear();
        }
        if (!clientConnection_.isEmpty()) {
            QDBusConnection::disconnectFromBus(clientConnection_);
            clientConnection_.clear();
        }
        // Goes last, because the connection refers to the fake by pointer for as long as it is
        // registered.
        portal_.reset();
    }

    void theProbeTellsWhetherThePortalCanPick_data() {
        QTest::addColumn<bool>("portal");
        QTest::addColumn<FakePortal::Probe>("probe");
        QTest::addColumn<State>("state");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a portal that can pick")
            << true << FakePortal::Probe::Version2 << State::Available << QString();
        // No portal is started for this row, so its probe value is not used.
        QTest::newRow("no portal")
            << false << FakePortal::Probe::Version2 << State::Unavailable << kNoPortal;
        QTest::newRow("a portal without screenshots")
            << true << FakePortal::Probe::NoScreenshot << State::Unavailable
            << QStringLiteral("데스크톱 포털에 화면에서 색을 고르는 기능이 없습니다.");
        QTest::newRow("a portal before PickColor")
            << true << FakePortal::Probe::Version1 << State::Unavailable
            << QStringLiteral("데스크톱 포털이 오래되어 화면에서 색을 고를 수 없습니다.");
        QTest::newRow("a portal that does not answer")
            << true << FakePortal::Probe::Silent << State::Unavailable
            << QStringLiteral("데스크톱 포털이 응답하지 않아 화면에서 색을 고를 수 없습니다.");
    }
    void theProbeTellsWhetherThePortalCanPick() {
        QFETCH(bool, portal);
        QFETCH(FakePortal::Probe, probe);
        QFETCH(State, state);
        QFETCH(QString, reason);
        if (portal) {
            FakePortal* fake = StartPortal();
            QVERIFY(fake);
            fake->probe = probe;
        }
        const auto picker = ProbedPicker();
        QCOMPARE(picker->CurrentAvailability(), (Availability{state, reason}));
        QVERIFY(!picker->IsPicking());
        // A road that cannot pick starts nothing.
        QSignalSpy ended(picker.get(), &PortalScreenPicker::NotPicked);
        picker->Start(nullptr);
        QCOMPARE(picker->IsPicking(), state == State::Available);
    }

    void withoutABusThereIsNoPortal() {
        // An unknown connection name yields a connection that is not connected. The verdict must
        // stand right after construction, as nothing here runs the event loop.
        const PortalScreenPicker picker(QDBusConnection(QStringLiteral("not connected")), kWaits);
        QCOMPARE(picker.CurrentAvailability(),
                 (Availability{State::Unavailable,
                               QStringLiteral("세션 D-Bus에 닿지 않아 데스크톱 포털로 화면에서 "
                                              "색을 고를 수 없습니다.")}));
    }

    void thePortalsColourIsPickedExactly_data() {
        QTest::addColumn<FakePortal::Call>("call");
        QTest::newRow("answered after its handle") << FakePortal::Call::Handle;
        QTest::newRow("answered before its handle") << FakePortal::Call::AnswerBeforeHandle;
        QTest::newRow("answered on a path of its own") << FakePortal::Call::HandleOfItsOwn;
    }
    void thePortalsColourIsPickedExactly() {
        QFETCH(FakePortal::Call, call);
        FakePortal* fake = StartPortal();
        QVERIFY(fake);
        fake->call = call;
        const bool ownPath = call == FakePortal::Call::HandleOfItsOwn;
        if (!ownPath) {
            // Three different channel values, so that swapped channels would show. The own-path
            // case sets no answer here and sends it from the loop below.
            fake->response = std::pair{0u, ColourResults(18, 52, 86)};
        }
        const auto picker = ProbedPicker();
        QCOMPARE(picker->CurrentAvailability().state, State::Available);
        QSignalSpy picked(picker.get(), &PortalScreenPicker::Picked);
        QSignalSpy notPicked(picker.get(), &PortalScreenPicker::NotPicked);
        picker->Start(nullptr);
        QVERIFY(picker->IsPicking());
        if (ownPath) {
            // Its path is known only from its reply, and its answer is heard only once the picker
            // listens there: it answers again and again until then.
            const QDeadlineTimer deadline(kSignalWaitMs);
            while (picked.isEmpty() && !deadline.hasExpired()) {
                // Until PickColor has arrived there is no path to answer on. The short wait below
                // runs the event loop that brings the call in.
                if (!fake->request.isEmpty()) {
                    fake->RespondNow(0, ColourResults(18, 52, 86));
                }
                picked.wait(50);
            }
        }
        // The loop may already have caught the signal. Waiting again would then need a second one,
        // which must not come.
        QVERIFY(!picked.isEmpty() || picked.wait(kSignalWaitMs));
        QCOMPARE(picked.count(), 1);
        QCOMPARE(picked[0][0].value<QColor>(), QColor(18, 52, 86));
        QCOMPARE(notPicked.count(), 0);
        QVERIFY(!picker->IsPicking());
        // Asked once, for no window of its own (the offscreen platform has none), with a token.
        QCOMPARE(fake->parentWindows, QStringList{QString()});
        QVERIFY(!fake->options.value(0).value(QStringLiteral("handle_token")).toString().isEmpty());
        QVERIFY(fake->closed.isEmpty());
        // A late second answer changes nothing.
        fake->RespondNow(0, ColourResults(1, 2, 3));
        // Gives the late answer time to cross the bus, so an unchanged count means it was ignored
        // and not merely still under way.
        QTest::qWait(100);
        QCOMPARE(picked.count(), 1);
    }

    void aPickThatEndsWithoutAColourSaysWhy_data() {
        QTest::addColumn<FakePortal::Call>("call");
        QTest::addColumn<int>("response");  // -1: none
        QTest::addColumn<QVariantMap>("results");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("closed");
        const QString failed = QStringLiteral("데스크톱 포털이 색을 고르지 못했습니다.");
        QTest::newRow("cancelled by the user")
            << FakePortal::Call::Handle << 1 << QVariantMap()
            << QStringLiteral("화면에서 색 고르기가 취소되었습니다.") << false;
        QTest::newRow("ended otherwise")
            << FakePortal::Call::Handle << 2 << QVariantMap() << failed << false;
        QTest::newRow("success without a colour")
            << FakePortal::Call::Handle << 0 << QVariantMap() << failed << false;
        // The value sent is a single 0.5 inside a variant, not a structure of three doubles, so
        // the picker must reject it by its type.
        QTest::newRow("success with a colour of two channels")
            << FakePortal::Call::Handle << 0
            << QVariantMap{{QStringLiteral("color"), QVariant::fromValue(QDBusVariant(0.5))}}
            << failed << false;
        // The D-Bus error name is part of the expected message, in brackets after the sentence.
        QTest::newRow("refused") << FakePortal::Call::Refuse << -1 << QVariantMap()
                                 << QStringLiteral(
                                        "데스크톱 포털이 색 고르기를 받지 않았습니다. "
                                        "(org.freedesktop.portal.Error.NotAllowed)")
                                 << false;
        // No handle was ever given out, so no Close is expected.
        QTest::newRow("the call unanswered")
            << FakePortal::Call::Silent << -1 << QVariantMap()
            << QStringLiteral("데스크톱 포털이 응답하지 않아 색 고르기를 그만두었습니다.") << false;
        // The handle arrives but no Response follows, so the pick's own wait ends it, and the
        // request left open must be closed.
        QTest::newRow("the pick unanswered")
            << FakePortal::Call::Handle << -1 << QVariantMap()
            << QStringLiteral(
                   "데스크톱 포털이 제때 색을 알려 주지 않아 색 고르기를 그만두었습니다.")
            << true;
    }
    void aPickThatEndsWithoutAColourSaysWhy() {
        QFETCH(FakePortal::Call, call);
        QFETCH(int, response);
        QFETCH(QVariantMap, results);
        QFETCH(QString, message);
        QFETCH(bool, closed);
        FakePortal* fake = StartPortal();
        QVERIFY(fake);
        fake->call = call;
        // For -1 the answer stays unset, and the fake sends no Response.
        if (response >= 0) {
            fake->response = std::pair{static_cast<uint>(response), results};
        }
        const auto picker = ProbedPicker();
        QSignalSpy picked(picker.get(), &PortalScreenPicker::Picked);
        QSignalSpy notPicked(picker.get(), &PortalScreenPicker::NotPicked);
        picker->Start(nullptr);
        QVERIFY(notPicked.wait(kSignalWaitMs));
        QCOMPARE(notPicked.count(), 1);
        QCOMPARE(notPicked[0][0].toString(), message);
        QCOMPARE(picked.count(), 0);
        QVERIFY(!picker->IsPicking());
        // A pick the portal took and never answered is closed, so that its picker goes too.
        if (closed) {
            // Close is a separate call that may arrive after NotPicked was emitted, so it is
            // polled for.
            QTRY_COMPARE(fake->closed, QStringList{fake->request});
        } else {
            QCOMPARE(fake->closed, QStringList());
        }
        // The next pick is asked afresh.
        fake->call = FakePortal::Call::Handle;
        // The same picker is used again on purpose: the second pick succeeds only if the failed
        // one left nothing behind. Two recorded option maps show that both calls reached the
        // portal.
        fake->response = std::pair{0u, ColourResults(1, 2, 3)};
        picker->Start(nullptr);
        QVERIFY(picked.wait(kSignalWaitMs));
        QCOMPARE(picked[0][0].value<QColor>(), QColor(1, 2, 3));
        QCOMPARE(fake->options.size(), 2);
    }

    void anAbandonedPickIsClosedAndNeverTold() {
        FakePortal* fake = StartPortal();
        QVERIFY(fake);
        const auto picker = ProbedPicker();
        QSignalSpy picked(picker.get(), &PortalScreenPicker::Picked);
        QSignalSpy notPicked(picker.get(), &PortalScreenPicker::NotPicked);
        picker->Start(nullptr);
        // Makes sure the portal has taken the call before it is abandoned, so there is a request
        // whose Close can be checked.
        QTRY_VERIFY(!fake->request.isEmpty());
        // A second start while the first runs asks nothing.
        picker->Start(nullptr);
        picker->Abandon();
        QVERIFY(!picker->IsPicking());
        QTRY_COMPARE(fake->closed, QStringList{fake->request});
        fake->RespondNow(0, ColourResults(1, 2, 3));
        // Past the pick's own wait: had it still run, it would have ended by now.
        QTest::qWait(kWaits.pickMs + 200);
        QCOMPARE(picked.count(), 0);
        QCOMPARE(notPicked.count(), 0);
        // One recorded call in all, so the second Start sent nothing.
        QCOMPARE(fake->options.size(), 1);
    }
};

// Runs on a QCoreApplication: the tests get the event loop they need for D-Bus without needing a
// display.
QTEST_GUILESS_MAIN(PortalPickerTest)

#include "portalpicker_test.moc"
