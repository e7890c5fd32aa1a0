#include "tests/helpers/ContractTableTest.h"

#include "types/Requests/StreamMirrors.h"

#include <QTest>

using namespace Corvane;

// Request answers.
class TestContracts : public Tests::ContractTableTest {
    Q_OBJECT

    QList<Tests::ContractRow> rows() const override
    {
        return {
            {QStringLiteral("StreamMirrors"), Tests::contractCase<Types::Requests::StreamMirrors>(),
                QByteArrayLiteral(R"({"TYPE":0,"bitrate":0,"fingerprintRecording":0,"fingerprintSecret":null,"mirrors":null,"name":null,"offsetFromTagChange":0,"postPad":0,"postSearchWindowSize":0,"prePad":0,"preSearchWindowSize":0,"silenceLength":0,"streamType":0,"streamUID":null,"tags":0})"),
                QByteArrayLiteral(R"({"TYPE":8,"bitrate":15,"fingerprintRecording":22,"fingerprintSecret":"v4","mirrors":["g5",null,""],"name":"a\/b 6","offsetFromTagChange":50,"postPad":-57,"postSearchWindowSize":64,"prePad":71,"preSearchWindowSize":78,"silenceLength":-85,"streamType":92,"streamUID":"v14","tags":106})")},
        };
    }
};

QTEST_GUILESS_MAIN(TestContracts)
#include "tst_Contracts.moc"
