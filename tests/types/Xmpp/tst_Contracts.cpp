#include "tests/helpers/ContractTableTest.h"

#include "types/Xmpp/XmppBaseEvent.h"
#include "types/Xmpp/XmppEndBeginBase.h"
#include "types/Xmpp/XmppRefreshEvent.h"
#include "types/Xmpp/XmppReplaceItemEvent.h"
#include "types/Xmpp/XmppTrackBeginEvent.h"
#include "types/Xmpp/XmppTrackEndEvent.h"
#include "types/Xmpp/XmppTrackRealignmentEvent.h"
#include "types/Xmpp/XmppTrackTags.h"

#include <QTest>

using namespace Corvane;

// Pushed events.
class TestContracts : public Tests::ContractTableTest {
    Q_OBJECT

    QList<Tests::ContractRow> rows() const override
    {
        return {
            {QStringLiteral("XmppBaseEvent"), Tests::contractCase<Types::Xmpp::XmppBaseEvent>(),
                QByteArrayLiteral(R"({"EventType":1,"TYPE":0,"functionality":null,"resource":null,"revision":0})"),
                QByteArrayLiteral(R"({"EventType":2,"TYPE":15,"functionality":"a\/b 3","resource":"v4","revision":36})")},
            {QStringLiteral("XmppEndBeginBase"), Tests::contractCase<Types::Xmpp::XmppEndBeginBase>(),
                QByteArrayLiteral(R"({"EventType":1,"TYPE":0,"functionality":null,"resource":null,"revision":0,"command":null,"fingerprintCutting":0,"silenceDetection":0,"songID":null,"status":null,"streamUID":null,"tagstring":null,"trackOccurrenceUID":null,"trackTags":null})"),
                QByteArrayLiteral(R"({"EventType":2,"TYPE":15,"functionality":"a\/b 3","resource":"v4","revision":36,"command":"a\/b 6","fingerprintCutting":50,"silenceDetection":-57,"songID":"a\/b 9","status":"v10","streamUID":"v11","tagstring":"a\/b 12","trackOccurrenceUID":"v13","trackTags":{"TYPE":106,"album":"v16","albumArtist":"v17","albumArtistUID":"a\/b 18","albumUID":"v19","artist":"v20","artistUID":"a\/b 21","coverURL":"v22","duration":162,"title":"a\/b 24","trackNr":176,"trackUID":"v26","year":190}})")},
            {QStringLiteral("XmppTrackBeginEvent"), Tests::contractCase<Types::Xmpp::XmppTrackBeginEvent>(),
                QByteArrayLiteral(R"({"EventType":1,"TYPE":0,"functionality":null,"resource":null,"revision":0,"command":null,"fingerprintCutting":0,"silenceDetection":0,"songID":null,"status":null,"streamUID":null,"tagstring":null,"trackOccurrenceUID":null,"trackTags":null,"positionBegin":null})"),
                QByteArrayLiteral(R"({"EventType":2,"TYPE":15,"functionality":"a\/b 3","resource":"v4","revision":36,"command":"a\/b 6","fingerprintCutting":50,"silenceDetection":-57,"songID":"a\/b 9","status":"v10","streamUID":"v11","tagstring":"a\/b 12","trackOccurrenceUID":"v13","trackTags":{"TYPE":106,"album":"v16","albumArtist":"v17","albumArtistUID":"a\/b 18","albumUID":"v19","artist":"v20","artistUID":"a\/b 21","coverURL":"v22","duration":162,"title":"a\/b 24","trackNr":176,"trackUID":"v26","year":190},"positionBegin":{"TYPE":204,"bytecount":5000000030,"bytecountLocal":5000000031,"characteristicSequence":"v32","sequenceOffset":232}})")},
            {QStringLiteral("XmppTrackEndEvent"), Tests::contractCase<Types::Xmpp::XmppTrackEndEvent>(),
                QByteArrayLiteral(R"({"EventType":1,"TYPE":0,"functionality":null,"resource":null,"revision":0,"command":null,"fingerprintCutting":0,"silenceDetection":0,"songID":null,"status":null,"streamUID":null,"tagstring":null,"trackOccurrenceUID":null,"trackTags":null,"positionEnd":null})"),
                QByteArrayLiteral(R"({"EventType":2,"TYPE":15,"functionality":"a\/b 3","resource":"v4","revision":36,"command":"a\/b 6","fingerprintCutting":50,"silenceDetection":-57,"songID":"a\/b 9","status":"v10","streamUID":"v11","tagstring":"a\/b 12","trackOccurrenceUID":"v13","trackTags":{"TYPE":106,"album":"v16","albumArtist":"v17","albumArtistUID":"a\/b 18","albumUID":"v19","artist":"v20","artistUID":"a\/b 21","coverURL":"v22","duration":162,"title":"a\/b 24","trackNr":176,"trackUID":"v26","year":190},"positionEnd":{"TYPE":204,"bytecount":5000000030,"bytecountLocal":5000000031,"characteristicSequence":"v32","sequenceOffset":232}})")},
            {QStringLiteral("XmppTrackRealignmentEvent"), Tests::contractCase<Types::Xmpp::XmppTrackRealignmentEvent>(),
                QByteArrayLiteral(R"({"EventType":1,"TYPE":0,"functionality":null,"resource":null,"revision":0,"command":null,"cutQuality":null,"fingerprintQuality":null,"keep":0,"maybeIncomplete":false,"positionBegin":null,"positionEnd":null,"silenceQuality":null,"songID":null,"streamUID":null,"trackOccurrenceUID":null,"trackTags":null})"),
                QByteArrayLiteral(R"({"EventType":2,"TYPE":15,"functionality":"a\/b 3","resource":"v4","revision":36,"command":"a\/b 6","cutQuality":"v7","fingerprintQuality":"v8","keep":64,"maybeIncomplete":true,"positionBegin":{"TYPE":-85,"bytecount":5000000013,"bytecountLocal":5000000014,"characteristicSequence":"a\/b 15","sequenceOffset":-113},"positionEnd":{"TYPE":-85,"bytecount":5000000013,"bytecountLocal":5000000014,"characteristicSequence":"a\/b 15","sequenceOffset":-113},"silenceQuality":"a\/b 18","songID":"v19","streamUID":"v20","trackOccurrenceUID":"a\/b 21","trackTags":{"TYPE":162,"album":"a\/b 24","albumArtist":"v25","albumArtistUID":"v26","albumUID":"a\/b 27","artist":"v28","artistUID":"v29","coverURL":"a\/b 30","duration":218,"title":"v32","trackNr":232,"trackUID":"v34","year":246}})")},
            {QStringLiteral("XmppReplaceItemEvent"), Tests::contractCase<Types::Xmpp::XmppReplaceItemEvent>(),
                QByteArrayLiteral(R"({"EventType":1,"TYPE":0,"functionality":null,"resource":null,"revision":0,"data":null,"livingobject":null})"),
                QByteArrayLiteral(R"({"EventType":2,"TYPE":15,"functionality":"a\/b 3","resource":"v4","revision":36,"data":[{"BroadcastGroupType":2,"IsFavorite":-57,"IsPinned":64,"TYPE":"v10","customStyle":"v11","groupID":-85,"headerGroupType":3,"isFavorite":-57,"isPinned":64,"itemID":99,"itemPositionInArray":4,"navigationURL":"v16","text":"v17","CurrentlyPlaying":{"Age":134,"Artist":"v20","CoverURL":"a\/b 21","TYPE":"v22","Title":"v23","age":134,"album":"a\/b 24","albumArtist":"v25","albumArtistUID":"v26","albumUID":"a\/b 27","artist":"v20","artistUID":"v28","coverURL":"a\/b 21","duration":204,"fullTitle":"a\/b 30","streamUID":"v31","title":"v23","trackNr":-225,"trackUID":"a\/b 33","year":239},"currentlyPlaying":{"Age":134,"Artist":"v20","CoverURL":"a\/b 21","TYPE":"v22","Title":"v23","age":134,"album":"a\/b 24","albumArtist":"v25","albumArtistUID":"v26","albumUID":"a\/b 27","artist":"v20","artistUID":"v28","coverURL":"a\/b 21","duration":204,"fullTitle":"a\/b 30","streamUID":"v31","title":"v23","trackNr":-225,"trackUID":"a\/b 33","year":239},"stream":{"Status":{"AdditionalId":"v37","ControllerId":"v38","ControllerRevision":274,"ControllerStateIndex":103,"ControllerStateText":"v41","ControllerType":1,"DownloaderStateIndex":401,"DownloaderStateProgress":-309,"DownloaderStateText":"a\/b 45","MediaType":2,"PlayerStateIndex":203,"PlayerStateText":"a\/b 48","RecorderStateIndex":305,"RecorderStateText":"v50"},"TYPE":"a\/b 51","bitrate":-365,"country":"v53","cutQuality":379,"flag":"v55","genreNames":["g56",null,""],"logo":"a\/b 57","logoDominantColor":"v58","logo_h":414,"logo_w":-421,"name":"v61","perfectCuts":435,"ranking":442,"stationUID":"v64","streamDisplayType":"v65","streamType":463,"streamUID":"v67","tags":-477,"web":"a\/b 69"}},null],"livingobject":"v70"})")},
            {QStringLiteral("XmppRefreshEvent"), Tests::contractCase<Types::Xmpp::XmppRefreshEvent>(),
                QByteArrayLiteral(R"({"EventType":1,"TYPE":0,"functionality":null,"resource":null,"revision":0,"livingobject":null})"),
                QByteArrayLiteral(R"({"EventType":2,"TYPE":15,"functionality":"a\/b 3","resource":"v4","revision":36,"livingobject":"a\/b 6"})")},
            {QStringLiteral("XmppTrackTags"), Tests::contractCase<Types::Xmpp::XmppTrackTags>(),
                QByteArrayLiteral(R"({"TYPE":0,"album":null,"albumArtist":null,"albumArtistUID":null,"albumUID":null,"artist":null,"artistUID":null,"coverURL":null,"duration":0,"title":null,"trackNr":0,"trackUID":null,"year":0})"),
                QByteArrayLiteral(R"({"TYPE":8,"album":"v2","albumArtist":"a\/b 3","albumArtistUID":"v4","albumUID":"v5","artist":"a\/b 6","artistUID":"v7","coverURL":"v8","duration":64,"title":"v10","trackNr":78,"trackUID":"a\/b 12","year":92})")},
        };
    }
};

QTEST_GUILESS_MAIN(TestContracts)
#include "tst_Contracts.moc"
