/*
 * Tests how a free text becomes one usable file name. Forbidden symbols are replaced, control
 * characters are dropped, blanks and dots at the ends are trimmed, and the result is limited in
 * UTF-8 bytes. A text with nothing left gives a null string, while a null input or an unusable
 * replacement throws. The first test also creates a file under each name, so the rules are checked
 * against the real file system.
 */
#include "common/NameCleaner.h"
#include "tests/helpers/TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

using Corvane::Common::NameCleaner;

class TestNameCleaner : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleansIntoOneFileName_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("replaceTo");
        QTest::addColumn<QString>("expected");

        QTest::newRow("underscore") << "AC/DC: Live?"
                                    << "_"
                                    << "AC_DC_ Live_";
        QTest::newRow("removed") << "AC/DC: Live?"
                                 << ""
                                 << "ACDC Live";
        QTest::newRow("dash") << "a<b>c|d"
                              << "-"
                              << "a-b-c-d";
        // Lists the nine forbidden symbols, each between two digits, so a symbol that is missed or
        // a digit that is lost shows at its place.
        QTest::newRow("all nine") << "1\\2/3:4*5?6\"7<8>9|0"
                                  << ""
                                  << "1234567890";
        QTest::newRow("longer replacement") << "a/b"
                                            << "--"
                                            << "a--b";
        QTest::newRow("inner blanks and dots kept") << "Jazz  24.7 FM. Live"
                                                    << "_"
                                                    << "Jazz  24.7 FM. Live";
        // Blanks and dots are trimmed together: the blank goes, then the dot behind it, and the
        // same from the other end.
        QTest::newRow("ends trimmed") << " .hidden name. "
                                      << "_"
                                      << "hidden name";
        QTest::newRow("traversal removed") << "../../etc/passwd"
                                           << ""
                                           << "etcpasswd";
        // Trimming acts on the replaced text. The slashes become "_", giving ".._.._etc_passwd",
        // and then the leading dots go. The dots in the middle stay, since without a slash they
        // are ordinary characters.
        QTest::newRow("traversal replaced") << "../../etc/passwd"
                                            << "_"
                                            << "_.._etc_passwd";
        QTest::newRow("backslash traversal") << "..\\..\\windows"
                                             << ""
                                             << "windows";
        QTest::newRow("absolute path") << "/etc/shadow"
                                       << "_"
                                       << "_etc_shadow";
        // The literal is split because "d" and "e" are hexadecimal digits and would be read as
        // part of \x7f. Control characters vanish and are not replaced, so no "_" appears.
        QTest::newRow("control characters") << QStringLiteral("tab\there\nnew\x7f"
                                                              "del\u0085")
                                            << "_"
                                            << "tabherenewdel";
        // The length 3 is given because fromUtf16() would otherwise stop at the NUL.
        QTest::newRow("nul inside") << QString::fromUtf16(u"a\0b", 3) << "_"
                                    << "ab";
        // Half a surrogate pair has no UTF-8 form, so it is dropped like a control character.
        QTest::newRow("unpaired surrogate") << (QString(QChar(0xD800)) + "x" + QChar(0xDC00)) << "_"
                                            << "x";
        QTest::newRow("non-latin kept") << QStringLiteral("Радио Ёлка · 東京") << "_"
                                        << QStringLiteral("Радио Ёлка · 東京");
    }

    void cleansIntoOneFileName()
    {
        QFETCH(QString, input);
        QFETCH(QString, replaceTo);
        QFETCH(QString, expected);

        const QString name = NameCleaner().GetNameWithoutWrongSymbols(input, replaceTo);
        QCOMPARE(name, expected);

        // The name is one entry of the folder it is put in.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // filePath() returns an absolute name unchanged, so a name that kept its leading slash
        // would leave the folder here and fail the check of the parent folder below.
        QFile file(QDir(folder.path()).filePath(name));
        QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
        file.close();
        // Canonical paths are compared because the temporary folder may be reached through a
        // symbolic link.
        QCOMPARE(QFileInfo(file).dir().canonicalPath(), QDir(folder.path()).canonicalPath());
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    }

    void refusesWhatNamesNoFile_data()
    {
        QTest::addColumn<QString>("input");

        QTest::newRow("empty") << "";
        QTest::newRow("dot") << ".";
        QTest::newRow("dot dot") << "..";
        QTest::newRow("dots and slashes") << "../..";
        QTest::newRow("blanks") << "  \t ";
        // The replacement is empty in this test, so nothing remains. With "_" the same input would
        // leave three underscores.
        QTest::newRow("only wrong symbols") << "?*:";
        QTest::newRow("only control characters") << QStringLiteral("\x01\x02\x1b");
    }

    void refusesWhatNamesNoFile()
    {
        QFETCH(QString, input);
        const QString name = NameCleaner().GetNameWithoutWrongSymbols(input, QString());
        // Null, not just empty, is the sign of refusal, and callers have to check for it.
        QVERIFY2(name.isNull(), qPrintable(name));
    }

    void cutsAt200BytesOnCharacterBoundary_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");

        const QString euro(QChar(0x20AC)); // 3 bytes
        const QString smile = QString::fromUcs4(U"\U0001F600"); // 4 bytes, a surrogate pair
        QTest::newRow("ascii") << QString(300, u'a') << QString(200, u'a');
        QTest::newRow("two-byte") << QString(150, QChar(0xE4)) << QString(100, QChar(0xE4));
        // 66 signs take 198 bytes and a 67th would reach 201, so the cut falls short of the limit
        // and splits no character.
        QTest::newRow("three-byte") << euro.repeated(100) << euro.repeated(66);
        QTest::newRow("pairs") << smile.repeated(75) << smile.repeated(50);
        // The "a" shifts the pairs by one byte: 1 + 49 * 4 = 197, and one more pair would reach
        // 201.
        QTest::newRow("pair across the limit") << "a" + smile.repeated(75) << "a" + smile.repeated(49);
        // The cut at 200 bytes leaves the dot as the last character, so the ends have to be
        // trimmed after cutting as well. 199 characters remain.
        QTest::newRow("dot left at the cut") << QString(199, u'a') + ".bcd" << QString(199, u'a');
        QTest::newRow("exactly 200") << QString(200, u'b') << QString(200, u'b');
    }

    void cutsAt200BytesOnCharacterBoundary()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);

        const QString name = NameCleaner().GetNameWithoutWrongSymbols(input, "_");
        QCOMPARE(name, expected);
        QVERIFY(name.toUtf8().size() <= NameCleaner::MaxUtf8Bytes);
        // A surrogate pair cut in half would turn into a replacement character in UTF-8 and not
        // survive this round trip.
        QCOMPARE(QString::fromUtf8(name.toUtf8()), name);
    }

    void nullTextIsCallersError()
    {
        // A null text throws, whereas an empty one is refused with a null result, as the "empty"
        // row above shows.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, NameCleaner().GetNameWithoutWrongSymbols(QString(), "_"));
    }

    void unsafeReplacementIsCallersError()
    {
        // A replacement is inserted into the name, so a separator or a control character in it
        // would bring back what cleaning removes.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, NameCleaner().GetNameWithoutWrongSymbols("a:b", "/"));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, NameCleaner().GetNameWithoutWrongSymbols("a:b", "\n"));
    }
};

CORVANE_TEST_MAIN(TestNameCleaner)
#include "tst_NameCleaner.moc"
