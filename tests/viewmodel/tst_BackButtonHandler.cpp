/*
 * Drives the back button handler through a scripted back source and checks where each active page
 * leads: a frame navigation, a page rebuilt in place, or no move. A case sets the active page and
 * the back-enabled flag, requests a back, then compares the frame's calls, the rig's calls and the
 * requests that reached the fake server. Backs that need no server are settled when requestBack
 * returns, while those with an answer finish later and are polled. Each test function and data row
 * gets its own rig, linked in init to the one back source that the test object keeps.
 */
#include "api/broadcast/BroadcastRequestParts.h"
#include "api/requests/Connector.h"
#include "common/settings/ApplicationSettings.h"
#include "common/settings/LocalSettings.h"
#include "tests/api/ApiTestSetup.h"
#include "tests/helpers/BrowseFixture.h"
#include "tests/helpers/NavigationTestRig.h"
#include "tests/helpers/ScriptedBackSource.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/DiagnosticCapture.h"
#include "tests/support/TemporaryHome.h"
#include "viewmodel/BackButtonHandler.h"

#include <QTest>

using namespace Corvane;
using Api::Requests::Connector;
using Common::ActivePageName;
using Tests::NavigationTestRig;

// Initialised as a namespace-scope static, so the call runs ahead of the test functions and of the
// objects they build.
static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

const QString kBackPath = QStringLiteral("/3.0/sid-7/broadcast/common/back");

// TYPES gives each type name a number, and a TYPE field picks one by that number: here the outer
// object is 1, the station entity, and data is 2, the stream. The streamUID alpha comes back in
// the expected call "SetUnitData 1 alpha".
const QByteArray kStation =
    R"({"TYPES":{"jData.broadcast.radio.SingleStationEntity":1,"jData.broadcast.radio.Stream":2},)"
    R"("TYPE":1,"isBackEnabled":true,"data":{"TYPE":2,"stream":{"streamUID":"alpha"}}})";
const QByteArray kRadioList = R"({"TYPES":{"jData.broadcast.radio.BrowseListView":1},"TYPE":1,"data":[]})";
// Only the outer object carries a TYPE; the podcast inside data is plain JSON, unlike the numbered
// stream in the station answer.
const QByteArray kPodcast = R"({"TYPES":{"jData.broadcast.podcast.SinglePodcastView":1},"TYPE":1,)"
                            R"("data":{"podcast":{"podcastUID":"pc-9"}}})";
const QByteArray kPodcastList = R"({"TYPES":{"jData.broadcast.podcast.BrowseListView":1},"TYPE":1,"data":[]})";

// Gives both dashboard lists a source, so that a source missing after the back was removed by it.
// An unfilled dashboard would pass the cleared check without the handler doing anything.
void fillDashboard(const Tests::RecordingListPage& dashboard)
{
    auto group = std::make_shared<ViewModel::BroadcastHomeGroupStructure>();
    dashboard.BroadcastPageState()->ServerItemsCollectionViewSource()->SetSource(ViewModel::GroupsModel::Groups{group});
    dashboard.BroadcastPageState()->LocalItemsCollectionViewSource()->SetSource(ViewModel::GroupsModel::Groups{group});
}

// True only when both lists have lost their source. A dashboard with one list cleared counts as
// not cleared, so rows expecting true need both.
bool dashboardCleared(const Tests::RecordingListPage& dashboard)
{
    return !dashboard.BroadcastPageState()->ServerItemsCollectionViewSource()->HasSource()
        && !dashboard.BroadcastPageState()->LocalItemsCollectionViewSource()->HasSource();
}

} // namespace

class TestBackButtonHandler : public Tests::BrowseFixture {
    Q_OBJECT

    Tests::ScriptedBackSource m_back;

    // Goes through m_rig on each call, so it is usable only while a rig exists and always reaches
    // the handler of the current one.
    ViewModel::BackButtonHandler& handler() { return *m_rig->vm->BackHandler(); }

private Q_SLOTS:
    // A failed check here makes Qt Test skip the test functions, so none of them runs without the
    // catalogue.
    void initTestCase() { QVERIFY(startCatalogue()); }

    // The order matters: the rig is built on the prepared case, and its handler gets the back
    // source and is activated before the test body requests a back.
    void init()
    {
        prepareCase();
        m_rig = std::make_unique<NavigationTestRig>(m_server);
        handler().SetBackSource(&m_back);
        handler().ActivateComponent(*m_rig->vm);
        // Comes last, so that requests made during the set-up are not counted by the cases that
        // expect no request or exactly one.
        m_server.clearRequests();
    }

    // Takes the source away first, because handler() needs the rig. m_back lives on in the test
    // object and would otherwise still be linked to a handler of the finished case.
    void cleanup()
    {
        handler().SetBackSource(nullptr);
        endCase();
    }

    // An empty answer means that the back must be settled without the server. An empty frame list
    // means that no navigation may happen, and an empty pageKind that the navigation carries no
    // answer. The calls column holds what the rig's log must contain.
    void routing_data()
    {
        QTest::addColumn<ActivePageName>("page");
        QTest::addColumn<bool>("backEnabled");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QStringList>("frame");
        QTest::addColumn<QString>("pageKind");
        QTest::addColumn<bool>("cleared");
        QTest::addColumn<QStringList>("calls");
        const QStringList dashboard{"Navigate DashboardPage"};
        const QStringList none;
        const QByteArray noAnswer;
        QTest::newRow("the record page goes to the dashboard, cleared first")
            << ActivePageName::RECORD << true << noAnswer << dashboard << "" << true << none;
        QTest::newRow("so does it with the back button off")
            << ActivePageName::RECORD << false << noAnswer << dashboard << "" << true << none;
        QTest::newRow("the settings page goes to the dashboard")
            << ActivePageName::SETTING << false << noAnswer << dashboard << "" << true << none;
        QTest::newRow("the profile page goes to the dashboard")
            << ActivePageName::PROFILE << true << noAnswer << dashboard << "" << true << none;
        QTest::newRow("the sign-in page goes to the dashboard")
            << ActivePageName::SIGNIN << false << noAnswer << dashboard << "" << true << none;
        // The pair of local file rows differs only in the flag: with it on, the back leads to the
        // recordings page and the dashboard keeps its sources; with it off, it leads to the
        // dashboard and clears them.
        QTest::newRow("a local file returns to the recordings page, nothing cleared")
            << ActivePageName::SINGLE_LOCAL << true << noAnswer << QStringList{"Navigate RecordPage"} << "" << false
            << none;
        QTest::newRow("a local file with the back button off goes to the dashboard")
            << ActivePageName::SINGLE_LOCAL << false << noAnswer << dashboard << "" << true << none;
        QTest::newRow("registration with the back button off returns to sign-in")
            << ActivePageName::REGISTER << false << noAnswer << QStringList{"Navigate SigninPage"} << "" << false
            << none;
        QTest::newRow("registration with the back button on goes to the dashboard")
            << ActivePageName::REGISTER << true << noAnswer << dashboard << "" << true << none;
        QTest::newRow("the debug page with the back button off opens the settings page")
            << ActivePageName::DEBUG << false << noAnswer << QStringList{"Navigate SettingsPage"} << "" << false
            << none;
        QTest::newRow("the radio page with the back button off goes to the dashboard")
            << ActivePageName::RADIO << false << noAnswer << dashboard << "" << true << none;
        // A station answer has two effects here: the frame opens the single station page with kind
        // Play, and the unit data is set from the answer's stream.
        QTest::newRow("the radio page opens a station answer")
            << ActivePageName::RADIO << true << kStation << QStringList{"Navigate SingleRadioPage"} << "Play" << false
            << QStringList{"SetUnitData 1 alpha"};
        QTest::newRow("the radio page rebuilds itself from a list answer")
            << ActivePageName::RADIO << true << kRadioList << none << "" << false
            << QStringList{"radio#1 ConstructPageDueLayout", "status#1 UpdatePageContentFromHistoryList 3"};
        // The same list answer as for the radio page, but from another page it also needs a
        // navigation. The number at the end of the history call depends on the start page: 3 from
        // the radio page, 5 from the station page.
        QTest::newRow("the station page opens the radio list")
            << ActivePageName::SINGLE_RADIO << true << kRadioList << QStringList{"Navigate RadioPage"} << "Radio"
            << false << QStringList{"radio#1 ConstructPageDueLayout", "status#1 UpdatePageContentFromHistoryList 5"};
        // The station page is already open, so the frame stays silent, yet the new unit data must
        // still arrive.
        QTest::newRow("the station page stays for a station answer")
            << ActivePageName::SINGLE_RADIO << true << kStation << none << "" << false
            << QStringList{"SetUnitData 1 alpha"};
        QTest::newRow("the podcast page opens a podcast")
            << ActivePageName::PODCAST << true << kPodcast << QStringList{"Navigate EpisodePage"} << "Episode" << false
            << none;
        QTest::newRow("the podcast page rebuilds itself from a podcast list")
            << ActivePageName::PODCAST << true << kPodcastList << none << "" << false
            << QStringList{"podcast#1 ConstructPageDueLayout"};
        QTest::newRow("the episode page opens the podcast list")
            << ActivePageName::EPISODE << true << kPodcastList << QStringList{"Navigate PodcastPage"} << "Podcast"
            << false << QStringList{"podcast#1 ConstructPageDueLayout"};
        // The body "{}" is not an empty byte array, so this row takes the server branch: one
        // request must go out, followed by no navigation and no call.
        QTest::newRow("the episode page stays for an answer of another kind")
            << ActivePageName::EPISODE << true << QByteArray("{}") << none << "" << false << none;
    }

    void routing()
    {
        QFETCH(ActivePageName, page);
        QFETCH(bool, backEnabled);
        QFETCH(QByteArray, answer);
        QFETCH(QStringList, frame);
        QFETCH(QString, pageKind);
        QFETCH(bool, cleared);
        QFETCH(QStringList, calls);
        // Registers a reply only for rows that have one; the others must not reach the server at
        // all.
        if (!answer.isEmpty())
            m_server.answer(kBackPath, Tests::jsonAnswer(answer));
        // Filled for each row, so that rows expecting no clearing prove that both lists were not
        // emptied together.
        fillDashboard(m_rig->dashboard());
        m_rig->vm->ActivePage()->SetActivePage(page);
        m_rig->pageNavigation().SetIsBackButtonEnabled(backEnabled);

        // The request must be reported as handled at once, even in rows where the server's answer
        // later leads to no navigation.
        QVERIFY(m_back.requestBack());
        if (answer.isEmpty()) {
            // Compared without waiting: a back that needs no server has to navigate before
            // requestBack returns.
            QCOMPARE(m_rig->frame.calls, frame);
            QVERIFY(m_server.requests().isEmpty());
        } else {
            // The request, the navigation and the view model calls happen as the event loop runs,
            // so each is polled until it matches or the wait times out.
            QTRY_COMPARE(m_server.requests().size(), 1);
            QTRY_COMPARE(m_rig->frame.calls, frame);
            QTRY_COMPARE(m_rig->calls(), calls);
        }
        // For rows without an answer this is the first look at the rig's calls; for the others it
        // repeats the polled comparison.
        QCOMPARE(m_rig->calls(), calls);
        QCOMPARE(dashboardCleared(m_rig->dashboard()), cleared);
        // Rows without a navigation recorded no parameters, so at(0) would be out of range for
        // them.
        if (!frame.isEmpty()) {
            const auto tuple = m_rig->frame.parameters.at(0).value<ViewModel::NavigationTuple>();
            QCOMPARE(tuple.viewModel, m_rig->vm.get());
            QCOMPARE(tuple.pageKind, pageKind);
            // Kind and answer go together: a tuple with kind Radio must hold an answer, and one
            // with an empty kind, as for the dashboard, must hold none.
            QCOMPARE(bool(tuple.answer), !pageKind.isEmpty());
        }
    }

    // On the dashboard the request is the platform's; one that an earlier handler took is
    // left alone. A new back source replaces the old one.
    void unhandledOnTheDashboardAndWhenTaken()
    {
        m_rig->vm->ActivePage()->SetActivePage(ActivePageName::DASHBOARD);
        QVERIFY(!m_back.requestBack());
        QVERIFY(m_rig->frame.calls.isEmpty());

        Tests::ScriptedBackSource other;
        // Subscribed before the handler is given this source, so the request is already marked as
        // handled when the handler sees it. The returned subscription is kept in a variable for as
        // long as the taker is needed.
        const auto taker = other.SubscribeBackRequested([](bool& handled) { handled = true; });
        handler().SetBackSource(&other);
        QVERIFY(!m_back.hasBackHandlers());
        m_rig->vm->ActivePage()->SetActivePage(ActivePageName::RECORD);
        QVERIFY(other.requestBack());
        // requestBack returned true only because of the taker; an empty frame shows that the
        // handler did not navigate as well.
        QVERIFY(m_rig->frame.calls.isEmpty());
        // Moves the handler off the local source before that one goes out of scope. The page is
        // still RECORD, so the same request now navigates.
        handler().SetBackSource(&m_back);
        QVERIFY(m_back.requestBack());
        QCOMPARE(m_rig->frame.calls, QStringList{"Navigate DashboardPage"});
    }

    // However often the modules are activated, one back request is handled once.
    void activationsSubscribeOnce()
    {
        // init has activated the component once already, so these two calls make three activations
        // on one handler.
        handler().ActivateComponent(*m_rig->vm);
        handler().ActivateComponent(*m_rig->vm);
        m_rig->vm->ActivePage()->SetActivePage(ActivePageName::RECORD);
        QVERIFY(m_back.requestBack());
        QCOMPARE(m_rig->frame.calls, QStringList{"Navigate DashboardPage"});
    }

    // Three full activations: one back press navigates once with the newest view models, and
    // the replaced ones see nothing after they were deactivated.
    void threeActivationsOneBackPress()
    {
        // The rig's own set-up made the view models numbered 1, so three more activations lead to
        // number 4, which the checks below look for.
        for (int i = 0; i < 3; ++i)
            Tests::awaitTask(m_rig->vm->ActivateModules(Common::AppStartTrigger::DEFAULT));
        QVERIFY(m_back.hasBackHandlers());
        fillDashboard(m_rig->dashboard());
        // Drops what the activations themselves logged, such as the deactivation of replaced view
        // models, so that the last loop sees only entries caused by the backs.
        m_rig->views->log->clear();
        m_rig->vm->ActivePage()->SetActivePage(ActivePageName::RECORD);
        QVERIFY(m_back.requestBack());
        QCOMPARE(m_rig->frame.calls, QStringList{"Navigate DashboardPage"});
        QCOMPARE(m_rig->dashboard().tag.name, QStringLiteral("dashboard#4"));
        QVERIFY(dashboardCleared(m_rig->dashboard()));

        m_server.answer(kBackPath, Tests::jsonAnswer(kRadioList));
        m_rig->vm->ActivePage()->SetActivePage(ActivePageName::RADIO);
        m_rig->pageNavigation().SetIsBackButtonEnabled(true);
        QVERIFY(m_back.requestBack());
        QTRY_COMPARE(m_rig->calls(),
                     (QStringList{"radio#4 ConstructPageDueLayout", "status#4 UpdatePageContentFromHistoryList 3"}));
        // Counts from init onwards: the dashboard back sent nothing and the radio back sent one
        // request, however many activations came before.
        QCOMPARE(m_server.requests().size(), 1);
        QCOMPARE(m_rig->frame.calls, QStringList{"Navigate DashboardPage"});
        // The blank after the number belongs to the match: "radio#4 ConstructPageDueLayout"
        // passes, while an entry of view models 1 to 3 fails and is printed.
        for (const QString& entry : *m_rig->views->log)
            QVERIFY2(entry.contains(QLatin1String("#4 ")), qPrintable(entry));
    }

    // A back that fails on the way is logged; nothing is opened and the next back works.
    void failingBackIsLogged()
    {
        Tests::DiagnosticCapture capture;
        m_server.answer(kBackPath, Tests::jsonAnswer(kRadioList));
        m_rig->vm->ActivePage()->SetActivePage(ActivePageName::RADIO);
        m_rig->pageNavigation().SetIsBackButtonEnabled(true);
        // Makes the failure happen after the server has answered, in the step that builds the
        // radio page.
        m_rig->radio().failConstruction = true;
        // Still handled: the failure comes later, while the answer is processed, and cannot change
        // what was already returned.
        QVERIFY(m_back.requestBack());
        QTRY_VERIFY(!capture.lines().filter(QStringLiteral("page construction failed")).isEmpty());
        QVERIFY(!capture.lines().filter(QStringLiteral("Back navigation")).isEmpty());
        QVERIFY(m_rig->frame.calls.isEmpty());

        // The second back starts on another page with the same list answer. It must get as far as
        // a navigation, which shows that the failed one left the handler usable.
        m_rig->radio().failConstruction = false;
        m_rig->vm->ActivePage()->SetActivePage(ActivePageName::SINGLE_RADIO);
        m_rig->pageNavigation().SetIsBackButtonEnabled(true);
        QVERIFY(m_back.requestBack());
        QTRY_COMPARE(m_rig->frame.calls, QStringList{"Navigate RadioPage"});
    }
};

// The class with Q_OBJECT is declared in a source file, so its moc output has to be included here,
// after the declaration.
CORVANE_TEST_MAIN(TestBackButtonHandler)
#include "tst_BackButtonHandler.moc"
