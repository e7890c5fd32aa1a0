/*
 * Tests what activating the command module does to its set of commands. The first test reads the
 * commands through the property system and follows the change notices over two activations; the
 * second runs commands after two activations and checks what reached the radio side, the frame and
 * the playback recorder. Both build a fresh rig on the one catalogue server that is started before
 * the tests.
 */
#include "tests/helpers/NavigationTestRig.h"
#include "tests/helpers/RecordingPlaybackCommands.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/FakeCatalogueServer.h"
#include "tests/support/TemporaryHome.h"
#include "types/Base/BroadcastLabelItem.h"
#include "types/Radio/BroadcastRadioSingleStationEntity.h"
#include "viewmodel/commands/CommandControllerModule.h"

#include <QMetaMethod>
#include <QPointer>
#include <QTest>

using namespace Corvane;
using ViewModel::CommandControllerModule;

// Being an initialiser at namespace scope, this call is made before the test object and the rigs
// exist.
static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

// The order matters as well as the names: the notices of an activation are compared with this list
// as a whole. A misspelt name would read as null and fail after the first activation.
const QStringList Properties{"playbackRadioItemCommand",
                             "navigationRadioListCommand",
                             "playbackPodcastItemCommand",
                             "navigationPodcastListCommand",
                             "playbackEpisodeItemCommand",
                             "downloadingEpisodeItemCommand",
                             "playbackLocalItemCommand",
                             "navigationLocalListCommand",
                             "deleteSavedItemCommand",
                             "navigationGeneralListCommand",
                             "mediaCommands",
                             "contextCommands"};

// Receives one notice and writes its property's name.
class NoticeRecorder : public QObject {
    Q_OBJECT

public:
    // The list belongs to the caller and is held by reference, so it must outlive the last notice.
    // The recorder itself is deleted by its parent.
    NoticeRecorder(QObject* parent, QStringList& notices, QString name)
        : QObject(parent), notices(notices), name(std::move(name))
    {
    }

public Q_SLOTS:
    void record() { notices << name; }

private:
    QStringList& notices;
    const QString name;
};

} // namespace

class TestCommandControllerModule : public QObject {
    Q_OBJECT

    Tests::FakeCatalogueServer m_server;

    // Every notice of the module as its property's name, in the order they came.
    static void recordNotices(CommandControllerModule& module, QObject& context, QStringList& notices)
    {
        const QMetaObject* meta = module.metaObject();
        // Starting at propertyOffset() leaves out inherited properties such as objectName, which
        // are not commands.
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            const QString name = QString::fromLatin1(property.name());
            // The leading "2" is what the SIGNAL macro puts before a signature; the string form of
            // connect needs it to recognise a signal.
            const QByteArray signal = "2" + property.notifySignal().methodSignature();
            // The slot gets no hint of which property changed, so there is one recorder per
            // property, carrying the name.
            QObject::connect(&module, signal.constData(), new NoticeRecorder(&context, notices, name), SLOT(record()));
        }
    }

private Q_SLOTS:
    // If this fails, Qt Test runs none of the test functions.
    void initTestCase() { QVERIFY(m_server.start()); }

    // Before the first activation every command is none; each activation makes a new set
    // with one notice per command in the table's order.
    void activationsNotifyInOrderWithNewCommands();
    // The set before is deactivated: after two activations one tap acts once.
    void afterTwoActivationsOneExecuteActsOnce();
};

void TestCommandControllerModule::activationsNotifyInOrderWithNewCommands()
{
    Tests::NavigationTestRig rig(m_server);
    CommandControllerModule& module = *rig.vm->CommandsController();
    for (const QString& name : Properties)
        QVERIFY2(!module.property(name.toLatin1().constData()).value<QObject*>(), qPrintable(name));
    QObject context;
    QStringList notices;
    recordNotices(module, context, notices);
    module.ActivateModule(*rig.vm);
    QCOMPARE(notices, Properties);
    // QPointer turns null once its object is deleted, which lets the check below see that the old
    // commands are gone without touching freed memory.
    QList<QPointer<QObject>> first;
    for (const QString& name : Properties) {
        first << module.property(name.toLatin1().constData()).value<QObject*>();
        QVERIFY2(first.last(), qPrintable(name));
    }
    module.ActivateModule(*rig.vm);
    // The log is not cleared in between, so 12 notices from the first activation and 12 from the
    // second are expected, both in table order.
    QCOMPARE(notices, Properties + Properties);
    for (qsizetype i = 0; i < Properties.size(); ++i) {
        QVERIFY2(!first[i], qPrintable(Properties[i]));
        QVERIFY(module.property(Properties[i].toLatin1().constData()).value<QObject*>());
    }
}

void TestCommandControllerModule::afterTwoActivationsOneExecuteActsOnce()
{
    Tests::NavigationTestRig rig(m_server);
    Tests::RecordingPlaybackCommands playback;
    CommandControllerModule& module = *rig.vm->CommandsController();
    module.SetPlaybackCommands(&playback);
    auto station = std::make_shared<Types::Radio::BroadcastRadioSingleStationEntity>();
    auto answer = std::make_shared<Types::Base::BroadcastAnswer>();
    answer->BroadcastSingleViewAnswer = station;
    // Prepares the answer that navigation will return, so the tap can end on the station page.
    rig.radio().navigationResult = ViewModel::NavigationTuple{rig.vm.get(), answer, {}};
    module.ActivateModule(*rig.vm);
    module.ActivateModule(*rig.vm);

    // QVariant keeps the exact type, and a shared_ptr to the label item is a different type from
    // one to the base item, hence the conversion before wrapping.
    const QVariant tap = QVariant::fromValue(
        std::shared_ptr<Types::Base::BroadcastBaseItem>(std::make_shared<Types::Base::BroadcastLabelItem>()));
    QVERIFY(QMetaObject::invokeMethod(module.NavigationRadioListCommand(), "Execute", Q_ARG(QVariant, tap)));
    module.MediaCommands()->Execute(QStringLiteral("Mute"));
    // QTRY_COMPARE keeps the event loop running until the page change arrives or time runs out.
    // The lists must match exactly: a command left from the first activation would add a second
    // entry.
    QTRY_COMPARE(rig.frame.calls, QStringList{"Navigate SingleRadioPage"});
    QCOMPARE(rig.calls(), QStringList{"radio#1 ItemNavigation radio"});
    QCOMPARE(playback.calls, QStringList{"MuteUnmutePlayback"});
}

CORVANE_TEST_MAIN(TestCommandControllerModule)
#include "tst_CommandControllerModule.moc"
