/*
 * Checks the path from a right click on an item to the action chosen in its menu. The shower takes
 * the item out of the clicked data, builds the entries for the page from the item and its live
 * status, and passes them to a menu presenter, here a scripted one. Choosing an entry calls the
 * receiver given with the click, or the context command if the receiver is empty. Most tests click
 * through the rightClick helper, which notes the choice in m_chosen.
 */
#include "tests/helpers/NavigationTestRig.h"
#include "tests/helpers/RecordingPlaybackCommands.h"
#include "tests/helpers/ScriptedMenuPresenter.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/FakeCatalogueServer.h"
#include "tests/support/TemporaryHome.h"
#include "types/Base/BroadcastLabelItem.h"
#include "types/Radio/BroadcastRadioListItem.h"
#include "viewmodel/BroadcastHomeGroupStructure.h"
#include "viewmodel/menus/ItemsContextShower.h"

#include <QTest>

using namespace Corvane;
using ViewModel::ItemsContextShower;

// Runs during static initialisation, so the temporary home is set before the rig is built.
static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

// The stream id "s1" is what the statuses below are matched by, and the item id 5 is what a
// recorded choice ends with.
std::shared_ptr<Types::Base::BroadcastBaseItem> station()
{
    auto item = std::make_shared<Types::Radio::BroadcastRadioListItem>();
    item->stream = std::make_shared<Types::Radio::BroadcastRadioStream>();
    item->stream->streamUID = QStringLiteral("s1");
    item->isFavorite = 1;
    item->itemID = 5;
    return item;
}

// The header may be null, which gives a group that has no item to show a menu for.
QVariant groupWith(std::shared_ptr<Types::Base::BroadcastBaseItem> header)
{
    auto group = std::make_shared<ViewModel::BroadcastHomeGroupStructure>();
    group->HeaderItem = std::move(header);
    return QVariant::fromValue(group);
}

} // namespace

class TestItemsContextShower : public QObject {
    Q_OBJECT

    Tests::FakeCatalogueServer m_server;
    std::unique_ptr<Tests::NavigationTestRig> m_rig;
    Tests::ScriptedMenuPresenter m_menu;
    QStringList m_chosen;

    // The position is fixed, so a shown menu is recorded with "at 10,20". The receiver joins
    // action and item id with a space, as in "StopRadioListen 5".
    void rightClick(const QVariant& data, bool pressed, const QString& page)
    {
        ItemsContextShower::ItemsRightClick(
            data, QPointF(10, 20), pressed, *m_rig->vm, page, m_menu,
            [this](const ViewModel::Ports::MenuEntry& entry) { m_chosen << entry.actionType + u' ' + entry.itemId; });
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_server.start()); }
    void init()
    {
        m_rig = std::make_unique<Tests::NavigationTestRig>(m_server);
        // A new presenter has no entries left from the test before, so choose cannot hit an old
        // menu.
        m_menu = Tests::ScriptedMenuPresenter();
        m_chosen.clear();
    }
    void cleanup() { m_rig.reset(); }

    // The live status comes from the status updater's history, first match.
    void showsThePagesMenuAndHandsOverTheChoice()
    {
        // Both statuses carry the station's id, and they disagree. If the paused one were taken,
        // the second entry would start listening and not stop it.
        auto playing = std::make_shared<Types::LivingItems::ControllerStatus>();
        playing->setControllerId(QStringLiteral("s1"));
        playing->setPlayerStateIndex(Common::ShadowPlayerState::PLAYING);
        playing->setRecorderStateIndex(Common::ShadowRecorderState::TAGGING);
        auto paused = std::make_shared<Types::LivingItems::ControllerStatus>();
        paused->setControllerId(QStringLiteral("s1"));
        paused->setPlayerStateIndex(Common::ShadowPlayerState::PAUSED);
        m_rig->status().history = {playing, paused};
        rightClick(QVariant::fromValue(station()), true, QStringLiteral("radioPage"));
        // Four entries: navigate, stop listening, the favourite entry and the tile entry. The
        // tagging recorder leaves out the recording entries.
        QCOMPARE(m_menu.calls, QStringList{"ShowMenu 4 at 10,20"});
        QVERIFY(m_menu.choose(1));
        QCOMPARE(m_chosen, QStringList{"StopRadioListen 5"});
    }

    // The rows fall into two groups. In the first three the presenter is not called at all; in the
    // last two it is called with zero entries, which empties the former menu.
    void whatShowsNothing_data()
    {
        QTest::addColumn<QVariant>("data");
        QTest::addColumn<bool>("pressed");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("without a press") << QVariant::fromValue(station()) << false << "radioPage" << QStringList{};
        QTest::newRow("a delegate without an item")
            << QVariant(QStringLiteral("text")) << true << "radioPage" << QStringList{};
        QTest::newRow("a group without header item") << groupWith(nullptr) << true << "dashboardPage" << QStringList{};
        QTest::newRow("a page without menus only empties it")
            << QVariant::fromValue(station()) << true << "SingleRadioPage" << QStringList{"ShowMenu 0 at 10,20"};
        // The label is cast to the base pointer, because the variant must hold that type for the
        // item to be found in it.
        QTest::newRow("an empty menu is not shown") << QVariant::fromValue(
            std::shared_ptr<Types::Base::BroadcastBaseItem>(std::make_shared<Types::Base::BroadcastLabelItem>()))
                                                    << true << "radioPage" << QStringList{"ShowMenu 0 at 10,20"};
    }
    void whatShowsNothing()
    {
        QFETCH(QVariant, data);
        QFETCH(bool, pressed);
        QFETCH(QString, page);
        QFETCH(QStringList, calls);
        rightClick(data, pressed, page);
        QCOMPARE(m_menu.calls, calls);
        // With no entries there is nothing to choose at position 0, so choose reports false.
        QVERIFY(!m_menu.choose(0));
    }

    // Without a receiver of its own the choice runs the registry's context command.
    void theContextCommandRunsTheChoice()
    {
        Tests::RecordingPlaybackCommands playback;
        // Set before activation, so that the context command works on this double.
        m_rig->vm->CommandsController()->SetPlaybackCommands(&playback);
        m_rig->vm->CommandsController()->ActivateModule(*m_rig->vm);
        auto playing = std::make_shared<Types::LivingItems::ControllerStatus>();
        playing->setControllerId(QStringLiteral("s1"));
        playing->setPlayerStateIndex(Common::ShadowPlayerState::PLAYING);
        m_rig->status().history = {playing};
        // The last argument is an empty receiver, which leaves the choice to the context command.
        ItemsContextShower::ItemsRightClick(QVariant::fromValue(station()), QPointF(1, 2), true, *m_rig->vm,
                                            QStringLiteral("recordPage"), m_menu, {});
        QCOMPARE(m_menu.entries.at(1).actionType, QStringLiteral("StopRadioListen"));
        QVERIFY(m_menu.choose(1));
        // The id in the call is the station's own stream "s1", so stopping needs no answered page.
        QTRY_COMPARE(playback.calls, QStringList{"ContextStopClick s1"});
    }

    void aGroupStandsForItsHeaderItem()
    {
        rightClick(groupWith(station()), true, QStringLiteral("dashboardPage"));
        // Five entries: navigate, start, two ways of recording and the tile entry. The dashboard
        // has no favourite entry, although the station is a favourite.
        QCOMPARE(m_menu.calls, QStringList{"ShowMenu 5 at 10,20"});
        QCOMPARE(m_menu.entries.first().actionType, QStringLiteral("NavigateToRadioStation"));
    }
};

CORVANE_TEST_MAIN(TestItemsContextShower)
#include "tst_ItemsContextShower.moc"
