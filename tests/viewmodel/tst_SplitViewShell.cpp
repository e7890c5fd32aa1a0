/*
 * Checks the menu entries of a shell view model: their order, which of them is marked active, and
 * how often a change is signalled. navigateTo imitates a page being opened, and ShellSpies counts
 * the signals that follow. A test first brings the shell into its starting state and only then
 * builds the spies, because signals sent earlier are not counted.
 */
#include "tests/helpers/TestMain.h"
#include "viewmodel/SplitViewShell.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <vector>

using namespace Corvane;
using ViewModel::SplitViewShell;
using ViewModel::TabItemModel;

namespace {

// Notices of every entry, in menu order.
struct ShellSpies {
    // Both vectors follow ShellList, so an index means the same entry in each: 1 is radio, 2 is
    // podcast.
    explicit ShellSpies(const SplitViewShell& shell)
    {
        for (TabItemModel* item : shell.ShellList()) {
            // A QSignalSpy can be neither copied nor moved, so the growing vector holds pointers
            // to them.
            active.push_back(std::make_unique<QSignalSpy>(item, &TabItemModel::isItemActiveChanged));
            activity.push_back(std::make_unique<QSignalSpy>(item, &TabItemModel::isItemHasActivityChanged));
        }
    }
    // "index:count" of every entry whose active flag notified.
    QStringList activeNotices() const
    {
        // Silent entries are left out, so an empty list means that no active flag notified at all.
        QStringList seen;
        for (size_t i = 0; i < active.size(); ++i) {
            if (active[i]->count() > 0)
                seen << QStringLiteral("%1:%2").arg(i).arg(active[i]->count());
        }
        return seen;
    }
    std::vector<std::unique_ptr<QSignalSpy>> active;
    std::vector<std::unique_ptr<QSignalSpy>> activity;
};

// What a page does when it is navigated to (its entry not active yet).
void navigateTo(SplitViewShell& shell, TabItemModel* entry)
{
    // Without this return, a move within one entry would switch its mark off and on again, and
    // radio would report "1:2" instead of nothing.
    if (entry->IsItemActive())
        return;
    // Clearing has to come first; done afterwards it would also remove the new mark.
    shell.DeactivateAll();
    entry->SetIsItemActive(true);
}

} // namespace

class TestSplitViewShell : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void newShellHasSevenIdleEntriesInMenuOrder()
    {
        const SplitViewShell shell;
        const QList<TabItemModel*> expected{shell.DashboardItem(), shell.RadioItem(),     shell.PodcastItem(),
                                            shell.RecordItem(),    shell.PlatformsItem(), shell.SigninItem(),
                                            shell.SettingsItem()};
        QCOMPARE(shell.ShellList(), expected);
        // The expected list is built from the same accessors, so only the set, which drops
        // duplicates, shows that the seven are different objects.
        QCOMPARE(QSet<TabItemModel*>(expected.begin(), expected.end()).size(), 7);
        for (const TabItemModel* item : shell.ShellList()) {
            QVERIFY(!item->IsItemActive());
            QVERIFY(!item->IsItemHasActivity());
        }
        // Read by name through the meta-object; a misspelt or missing property would give a null
        // pointer here.
        QCOMPARE(shell.property("radioItem").value<TabItemModel*>(), shell.RadioItem());
        QCOMPARE(shell.property("settingsItem").value<TabItemModel*>(), shell.SettingsItem());
    }

    // Pages of one entry share it: moving between them changes nothing; moving on changes two.
    void navigationMovesTheActiveMark()
    {
        SplitViewShell shell;
        navigateTo(shell, shell.RadioItem());
        const ShellSpies spies(shell);
        navigateTo(shell, shell.RadioItem()); // radio page -> single-station page
        QCOMPARE(spies.activeNotices(), QStringList{});
        navigateTo(shell, shell.PodcastItem());
        // Radio goes off once and podcast comes on once. The extra parentheses keep the macro from
        // splitting the list at its comma.
        QCOMPARE(spies.activeNotices(), (QStringList{QStringLiteral("1:1"), QStringLiteral("2:1")}));
        QVERIFY(!shell.RadioItem()->IsItemActive());
        QVERIFY(shell.PodcastItem()->IsItemActive());
    }

    void deactivateAll_data()
    {
        QTest::addColumn<QList<int>>("active");
        QTest::addColumn<QStringList>("notices");
        QTest::newRow("no active entry: no notice") << QList<int>{} << QStringList{};
        QTest::newRow("one active entry: one notice") << QList<int>{3} << QStringList{QStringLiteral("3:1")};
        QTest::newRow("every active entry goes, each with one notice")
            << QList<int>{0, 6} << QStringList{QStringLiteral("0:1"), QStringLiteral("6:1")};
    }

    void deactivateAll()
    {
        QFETCH(QList<int>, active);
        QFETCH(QStringList, notices);
        SplitViewShell shell;
        // Marks are set directly, since navigateTo would clear the first one and {0, 6} could not
        // be built.
        for (int i : active)
            shell.ShellList()[i]->SetIsItemActive(true);
        const ShellSpies spies(shell);
        shell.DeactivateAll();
        QCOMPARE(spies.activeNotices(), notices);
        for (const TabItemModel* item : shell.ShellList())
            QVERIFY(!item->IsItemActive());
    }

    // The status updater sets the activity marks after every history update: only a change notifies.
    void activityMarkNotifiesOnlyWhenItChanges()
    {
        SplitViewShell shell;
        navigateTo(shell, shell.SettingsItem());
        const ShellSpies spies(shell);
        shell.RadioItem()->SetIsItemHasActivity(true);
        shell.RadioItem()->SetIsItemHasActivity(true);
        // The second call repeats the value true, so the count stays at 1 until the mark is
        // cleared.
        QCOMPARE(spies.activity[1]->count(), 1);
        shell.RadioItem()->SetIsItemHasActivity(false);
        QCOMPARE(spies.activity[1]->count(), 2);
        QVERIFY(shell.SettingsItem()->IsItemActive());
        QCOMPARE(spies.activeNotices(), QStringList{});
    }
};

CORVANE_TEST_MAIN(TestSplitViewShell)
#include "tst_SplitViewShell.moc"
