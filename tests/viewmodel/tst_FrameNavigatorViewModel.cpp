#include "tests/helpers/ScriptedFrameHost.h"
#include "tests/helpers/TestMain.h"
#include "viewmodel/FrameNavigatorViewModel.h"

#include <QTest>

using namespace Corvane;
using Tests::ScriptedFrameHost;
using ViewModel::FrameNavigatorViewModel;

class TestFrameNavigatorViewModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void navigateTo_data()
    {
        QTest::addColumn<QString>("pageName");
        QTest::addColumn<bool>("overlay");
        QTest::addColumn<QStringList>("calls");
        const QStringList pages{QStringLiteral("DashboardPage"),   QStringLiteral("RadioPage"),
                                QStringLiteral("SingleRadioPage"), QStringLiteral("SingleLocalPage"),
                                QStringLiteral("PodcastPage"),     QStringLiteral("EpisodePage"),
                                QStringLiteral("RecordPage"),      QStringLiteral("SigninPage")};
        for (const QString& page : pages) {
            QTest::addRow("%s opens in a wide layout, the pane left as it is", qPrintable(page))
                << page << false << QStringList{QStringLiteral("Navigate ") + page};
        }
        QTest::newRow("a page opened over an overlay pane closes the pane")
            << QStringLiteral("RadioPage") << true
            << QStringList{QStringLiteral("Navigate RadioPage"), QStringLiteral("ClosePane")};
        QTest::newRow("a name that is not registered does nothing")
            << QStringLiteral("SettingsPage") << true << QStringList{};
        QTest::newRow("names are exact: another case does nothing")
            << QStringLiteral("radiopage") << true << QStringList{};
    }

    void navigateTo()
    {
        QFETCH(QString, pageName);
        QFETCH(bool, overlay);
        QFETCH(QStringList, calls);
        ScriptedFrameHost frame;
        frame.paneOverlay = overlay;
        FrameNavigatorViewModel navigator;
        navigator.ActivateModule(frame);
        navigator.NavigateTo(pageName, QVariant(42));
        QCOMPARE(frame.calls, calls);
        if (!calls.isEmpty())
            QCOMPARE(frame.parameters, QList<QVariant>{QVariant(42)});
    }

    void withoutAFrameNothingHappens()
    {
        FrameNavigatorViewModel navigator;
        navigator.NavigateTo(QStringLiteral("DashboardPage"), QVariant());
        ScriptedFrameHost frame;
        navigator.ActivateModule(frame);
        QVERIFY(frame.calls.isEmpty());
    }
};

CORVANE_TEST_MAIN(TestFrameNavigatorViewModel)
#include "tst_FrameNavigatorViewModel.moc"
