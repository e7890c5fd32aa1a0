/*
 * Taps items and group headers through one command and checks three traces: which section's
 * navigation was called, which page the frame was told to open, and whether the shared action lock
 * is free afterwards. The type inside the QVariant decides the route: a shared base item is an
 * item tap, a shared home group is a header tap. A typical case primes the answers, sets the
 * active page, takes the lock if it needs it, and then executes. Navigation may finish later on
 * the event loop, so expected results are awaited.
 */
#include "common/ActionLocker.h"
#include "tests/helpers/NavigationTestRig.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/DiagnosticCapture.h"
#include "tests/support/FakeCatalogueServer.h"
#include "tests/support/TemporaryHome.h"
#include "types/Base/BroadcastLabelItem.h"
#include "types/Local/BroadcastLocalSingleFileEntity.h"
#include "types/Podcast/Podcast/BroadcastPodcastSinglePodcastView.h"
#include "types/Radio/BroadcastRadioListView.h"
#include "types/Radio/BroadcastRadioSingleStationEntity.h"
#include "viewmodel/NavigationGeneralListItemCommand.h"

#include <QTest>

using namespace Corvane;
using Common::ActionLocker;
using Common::ActivePageName;
using Tests::NavigationTestRig;
using ViewModel::NavigationGeneralListItemCommand;
using ViewModel::NavigationTuple;

// The call matters here, not the string it returns: as a namespace-scope initialiser it runs
// before main, and so before the test object and its server exist.
static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

// An answer whose single view (or, for "list", list view) is of the named kind.
std::shared_ptr<Types::Base::BroadcastAnswer> answerOf(const QString& kind)
{
    // Both views start null, and one branch at most fills one of them. A kind outside the four
    // names gives an answer with neither view.
    auto answer = std::make_shared<Types::Base::BroadcastAnswer>();
    if (kind == QLatin1String("station"))
        answer->BroadcastSingleViewAnswer = std::make_shared<Types::Radio::BroadcastRadioSingleStationEntity>();
    else if (kind == QLatin1String("podcast"))
        answer->BroadcastSingleViewAnswer =
            std::make_shared<Types::Podcast::Podcast::BroadcastPodcastSinglePodcastView>();
    else if (kind == QLatin1String("local file"))
        answer->BroadcastSingleViewAnswer = std::make_shared<Types::Local::BroadcastLocalSingleFileEntity>();
    else if (kind == QLatin1String("list"))
        answer->BroadcastListViewAnswer = std::make_shared<Types::Radio::BroadcastRadioListView>();
    return answer;
}

// Returned as a pointer to the base type on purpose: QVariant stores the static type it is given,
// so a pointer to the label type would be a different variant type from the one an item tap
// carries.
std::shared_ptr<Types::Base::BroadcastBaseItem> tile()
{
    auto item = std::make_shared<Types::Base::BroadcastLabelItem>();
    item->text = QStringLiteral("Rock");
    return item;
}

// Wraps a group the way a header tap delivers it. Without a header item the group itself is still
// valid, and only its HeaderItem stays null.
QVariant header(bool withHeaderItem = true)
{
    auto group = std::make_shared<ViewModel::BroadcastHomeGroupStructure>();
    group->Title = QStringLiteral("Top");
    if (withHeaderItem)
        group->HeaderItem = tile();
    return QVariant::fromValue(group);
}

} // namespace

class TestNavigationGeneralListItemCommand : public QObject {
    Q_OBJECT

    Tests::FakeCatalogueServer m_server;
    std::unique_ptr<NavigationTestRig> m_rig;
    // Built from pointers into the rig, so it must not outlive it. It is declared after the rig so
    // that member destruction also runs in that order.
    std::unique_ptr<NavigationGeneralListItemCommand> m_command;

    // Gives all three sections the same answer, so a wrong choice of section cannot show in the
    // page opened alone; the call log tells the sections apart. It needs the rig from init().
    void setAnswers(const QString& kind)
    {
        const NavigationTuple tuple{m_rig->vm.get(), answerOf(kind), QStringLiteral("Play")};
        m_rig->radio().navigationResult = tuple;
        m_rig->podcast().navigationResult = tuple;
        m_rig->record().navigationResult = tuple;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_server.start()); }

    void init()
    {
        // The locker is a singleton that outlives each rig. A lock left by an aborted case would
        // otherwise make the next header tap do nothing.
        ActionLocker::Instance().UnlockActions();
        m_rig = std::make_unique<NavigationTestRig>(m_server);
        auto& navigation = *m_rig->vm->NavigationController();
        m_command = std::make_unique<NavigationGeneralListItemCommand>(
            m_rig->vm->ActivePage(), m_rig->vm->FrameNavigator(), navigation.RadioNavigation(),
            navigation.PodcastNavigation(), navigation.RecordNavigation());
    }

    void cleanup()
    {
        // The command goes before the rig that owns what it points to. The unlock comes last, so a
        // failed case cannot pass its lock on.
        m_command.reset();
        m_rig.reset();
        ActionLocker::Instance().UnlockActions();
    }

    // The answer column is a kind for answerOf(), while calls and frame are the complete logs
    // expected. An empty frame list means the section was asked but no page was opened, as when a
    // list comes back on the radio page.
    void itemTaps_data()
    {
        QTest::addColumn<ActivePageName>("page");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QStringList>("frame");
        QTest::newRow("radio: a station opens the station page")
            << ActivePageName::RADIO << "station" << false << QStringList{"radio#1 ItemNavigation radio"}
            << QStringList{"Navigate SingleRadioPage"};
        QTest::newRow("radio: a list was built in place")
            << ActivePageName::RADIO << "list" << false << QStringList{"radio#1 ItemNavigation radio"} << QStringList{};
        QTest::newRow("radio: a podcast view is not a station")
            << ActivePageName::RADIO << "podcast" << false << QStringList{"radio#1 ItemNavigation radio"}
            << QStringList{};
        QTest::newRow("podcast: a podcast opens the episode page")
            << ActivePageName::PODCAST << "podcast" << false << QStringList{"podcast#1 ItemNavigation podcast"}
            << QStringList{"Navigate EpisodePage"};
        QTest::newRow("record: a local file opens its page")
            << ActivePageName::RECORD << "local file" << false << QStringList{"record#1 LocalItemFastPlayNavigation"}
            << QStringList{"Navigate SingleLocalPage"};
        QTest::newRow("record: no local file leaves the page")
            << ActivePageName::RECORD << "station" << false << QStringList{"record#1 LocalItemFastPlayNavigation"}
            << QStringList{};
        // Even with a station ready as the answer, no section is asked: the active page alone
        // rules the tap out.
        QTest::newRow("the dashboard is not this command's")
            << ActivePageName::DASHBOARD << "station" << false << QStringList{} << QStringList{};
        QTest::newRow("an item tap does not look at the lock")
            << ActivePageName::RADIO << "station" << true << QStringList{"radio#1 ItemNavigation radio"}
            << QStringList{"Navigate SingleRadioPage"};
    }

    void itemTaps()
    {
        QFETCH(ActivePageName, page);
        QFETCH(QString, answer);
        QFETCH(bool, locked);
        QFETCH(QStringList, calls);
        QFETCH(QStringList, frame);
        setAnswers(answer);
        m_rig->vm->ActivePage()->SetActivePage(page);
        // Locked only after the page is set, directly before the tap, so that the lock is the one
        // thing that differs from the plain station row.
        if (locked)
            ActionLocker::Instance().LockActions();
        m_command->Execute(QVariant::fromValue(tile()));
        // Polls the event loop until the logs match or the time runs out. A row that expects an
        // empty list matches on the first look, so it does not wait for a late call.
        QTRY_COMPARE(m_rig->calls(), calls);
        QTRY_COMPARE(m_rig->frame.calls, frame);
        // An item tap must leave the lock as it found it: free stays free, and a lock held by
        // someone else stays held.
        QCOMPARE(ActionLocker::Instance().ActionsAreLocked(), locked);
        // Unless the row itself took the lock, the radio section must have seen it free during
        // navigation. With locked false the recorded flag has to be false; with locked true either
        // value passes.
        if (page == ActivePageName::RADIO)
            QVERIFY(!m_rig->radio().lockedDuringNavigation || locked);
    }

    // A header tap holds the lock for its whole navigation and frees it at the end.
    void headerTapTakesTheLock_data()
    {
        QTest::addColumn<ActivePageName>("page");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("opened");
        QTest::newRow("radio") << ActivePageName::RADIO << "station"
                               << "Navigate SingleRadioPage";
        QTest::newRow("podcast") << ActivePageName::PODCAST << "podcast"
                                 << "Navigate EpisodePage";
    }

    void headerTapTakesTheLock()
    {
        QFETCH(ActivePageName, page);
        QFETCH(QString, answer);
        QFETCH(QString, opened);
        setAnswers(answer);
        m_rig->vm->ActivePage()->SetActivePage(page);
        m_command->Execute(header());
        // Waiting for the page to open comes first, because the checks below read what the
        // finished navigation left behind.
        QTRY_COMPARE(m_rig->frame.calls, QStringList{opened});
        auto& target = page == ActivePageName::RADIO ? m_rig->radio() : m_rig->podcast();
        // The section noted the lock as held while it navigated, and the last check finds it free.
        // Together they show that the tap both took and released it.
        QVERIFY(target.lockedDuringNavigation);
        QCOMPARE(target.navigatedItems.size(), 1);
        QVERIFY(!ActionLocker::Instance().ActionsAreLocked());
    }

    // Each row breaks one condition of a header tap: a free lock, a page with header navigation,
    // or a header item in the group.
    void headerTapsThatDoNothing_data()
    {
        QTest::addColumn<ActivePageName>("page");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("withHeaderItem");
        QTest::newRow("while actions are locked") << ActivePageName::RADIO << true << true;
        QTest::newRow("on the recordings page") << ActivePageName::RECORD << false << true;
        QTest::newRow("on the dashboard") << ActivePageName::DASHBOARD << false << true;
        QTest::newRow("a group without a header item") << ActivePageName::PODCAST << false << false;
    }

    void headerTapsThatDoNothing()
    {
        QFETCH(ActivePageName, page);
        QFETCH(bool, locked);
        QFETCH(bool, withHeaderItem);
        setAnswers(QStringLiteral("station"));
        m_rig->vm->ActivePage()->SetActivePage(page);
        if (locked)
            ActionLocker::Instance().LockActions();
        m_command->Execute(header(withHeaderItem));
        QVERIFY(m_rig->calls().isEmpty());
        QVERIFY(m_rig->frame.calls.isEmpty());
        // Compares with the starting state, not with false: a refused tap must not release a lock
        // it did not take, nor leave one behind.
        QCOMPARE(ActionLocker::Instance().ActionsAreLocked(), locked);
    }

    // A navigation that fails is logged, and the lock it took is free again.
    void failingHeaderNavigationFreesTheLock()
    {
        // Created before the tap so that the failure message falls within its lifetime.
        Tests::DiagnosticCapture capture;
        m_rig->radio().failNavigation = true;
        m_rig->vm->ActivePage()->SetActivePage(ActivePageName::RADIO);
        m_command->Execute(header());
        QTRY_VERIFY(!capture.lines().filter(QStringLiteral("Group header navigation failed")).isEmpty());
        QVERIFY(m_rig->radio().lockedDuringNavigation);
        QVERIFY(!ActionLocker::Instance().ActionsAreLocked());
        QVERIFY(m_rig->frame.calls.isEmpty());
        // The next header tap goes through.
        m_rig->radio().failNavigation = false;
        // Needed only now, since the first navigation failed before an answer mattered. Lock and
        // command are reused as the failure left them.
        setAnswers(QStringLiteral("station"));
        m_command->Execute(header());
        QTRY_COMPARE(m_rig->frame.calls, QStringList{"Navigate SingleRadioPage"});
    }

    void otherParametersDoNothing()
    {
        m_rig->vm->ActivePage()->SetActivePage(ActivePageName::RADIO);
        // Three parameters that are no tap: an invalid variant, a plain string, and a variant of
        // the right type holding a null pointer, which a type check alone would let through.
        m_command->Execute(QVariant());
        m_command->Execute(QVariant(QStringLiteral("Rock")));
        m_command->Execute(QVariant::fromValue(std::shared_ptr<Types::Base::BroadcastBaseItem>()));
        QVERIFY(m_rig->calls().isEmpty());
    }

    // Deactivated, the command holds no view model: it cannot execute and does nothing.
    void deactivatedCommandDoesNothing()
    {
        // Checked before deactivation as well, so the later false is a change and not the
        // command's state from the start.
        QVERIFY(m_command->CanExecute(QVariant()));
        m_command->deactivate();
        QVERIFY(!m_command->CanExecute(QVariant()));
        setAnswers(QStringLiteral("station"));
        m_rig->vm->ActivePage()->SetActivePage(ActivePageName::RADIO);
        m_command->Execute(QVariant::fromValue(tile()));
        m_command->Execute(header());
        QVERIFY(m_rig->calls().isEmpty());
        QVERIFY(!ActionLocker::Instance().ActionsAreLocked());

        // One null section is enough: with the record navigation missing, the command cannot
        // execute, although the other four arguments are present.
        const NavigationGeneralListItemCommand partial(m_rig->vm->ActivePage(), m_rig->vm->FrameNavigator(),
                                                       &m_rig->radio(), &m_rig->podcast(), nullptr);
        QVERIFY(!partial.CanExecute(QVariant()));
    }
};

CORVANE_TEST_MAIN(TestNavigationGeneralListItemCommand)
#include "tst_NavigationGeneralListItemCommand.moc"
