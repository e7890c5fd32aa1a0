#include "tests/helpers/TestMain.h"
#include "viewmodel/modules/session/SessionControllerModule.h"

#include <QSignalSpy>
#include <QTest>

using namespace Corvane;
using ViewModel::Modules::Session::SessionControllerModule;

class TestSessionControllerModule : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The first session's objects stay for the life of the process; later sessions write into
    // them, so every holder sees the current session.
    void laterSessionsAreCopiedIntoTheFirstObjects()
    {
        SessionControllerModule session;
        auto firstSession = std::make_shared<Types::Session::SessionDataModel>();
        firstSession->session_id = QStringLiteral("sid-1");
        firstSession->jid = QStringLiteral("u1@xmpp.test.com");
        session.CopySessionData(firstSession);
        QCOMPARE(session.SessionData().get(), firstSession.get());

        auto secondSession = std::make_shared<Types::Session::SessionDataModel>();
        secondSession->session_id = QStringLiteral("sid-2");
        secondSession->isSessionReal = false;
        secondSession->errorno = 7;
        session.CopySessionData(secondSession);
        QCOMPARE(session.SessionData().get(), firstSession.get());
        QCOMPARE(firstSession->session_id, QStringLiteral("sid-2"));
        QCOMPARE(firstSession->jid, QStringLiteral(""));
        QVERIFY(!firstSession->isSessionReal);
        QCOMPARE(firstSession->errorno, 7);

        session.CopySessionData(nullptr);
        QCOMPARE(session.SessionData().get(), firstSession.get());
        QCOMPARE(firstSession->session_id, QStringLiteral("sid-2"));
    }

    // A later server list replaces the whole list, also by a shorter one or none.
    void serverListIsTakenOver_data()
    {
        QTest::addColumn<std::optional<QStringList>>("later");
        QTest::newRow("a shorter list") << std::optional<QStringList>(QStringList{QStringLiteral("c:1")});
        QTest::newRow("an empty list") << std::optional<QStringList>(QStringList{});
        QTest::newRow("no list") << std::optional<QStringList>();
    }

    void serverListIsTakenOver()
    {
        QFETCH(std::optional<QStringList>, later);
        SessionControllerModule session;
        auto first = std::make_shared<Types::Session::DiscoveredServersModel>();
        first->server = QStringList{QStringLiteral("a:1"), QStringLiteral("b:1")};
        session.CopyDiscoveredServersData(first);
        auto next = std::make_shared<Types::Session::DiscoveredServersModel>();
        next->server = later;
        session.CopyDiscoveredServersData(next);
        QCOMPARE(session.DiscoveredServers().get(), first.get());
        QCOMPARE(first->server, later);
    }

    void geoDataKeepsItsIdentity()
    {
        SessionControllerModule session;
        auto first = std::make_shared<Types::Session::GeoDataModel>();
        first->country_code = QStringLiteral("de");
        session.CopyGeoData(first);
        auto next = std::make_shared<Types::Session::GeoDataModel>();
        next->country_code = QStringLiteral("fr");
        next->isGeoDataReal = false;
        session.CopyGeoData(next);
        QCOMPARE(session.GeoData().get(), first.get());
        QCOMPARE(first->country_code, QStringLiteral("fr"));
        QVERIFY(!first->isGeoDataReal);
    }

    // The pages bind to these; each write notifies, also with the value it already had.
    void shownStateNotifiesEveryWrite()
    {
        SessionControllerModule session;
        QSignalSpy signedIn(&session, &SessionControllerModule::signedInChanged);
        QSignalSpy userName(&session, &SessionControllerModule::userNameChanged);
        QSignalSpy visible(&session, &SessionControllerModule::visibleUserNameChanged);
        QSignalSpy dialogs(&session, &SessionControllerModule::dialogInfoChanged);
        session.SetSignedIn(false);
        session.SetUserName(QStringLiteral("ann"));
        session.SetUserName(QStringLiteral("ann"));
        session.SetVisibleUserName(QStringLiteral("Ann"));
        session.SetDialogInfo(session.DialogInfo());
        QCOMPARE(signedIn.count(), 1);
        QCOMPARE(userName.count(), 2);
        QCOMPARE(visible.count(), 1);
        QCOMPARE(dialogs.count(), 1);
        QCOMPARE(session.property("userName").toString(), QStringLiteral("ann"));
        QVERIFY(session.setProperty("signedIn", true));
        QVERIFY(session.SignedIn());
        QCOMPARE(signedIn.count(), 2);
    }
};

CORVANE_TEST_MAIN(TestSessionControllerModule)
#include "tst_SessionControllerModule.moc"
