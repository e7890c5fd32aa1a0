/*
 * Exercises the component from the caller's side, through the functions RestovaClient exposes and
 * the vtables of the factories and objects it hands out. A typical test gets a factory by class
 * name, activates an object, moves between its interfaces with QueryInterface and compares raw
 * pointers to prove identity. The expectations cover result codes, what is left in out parameters,
 * and who keeps what alive. The loaded component is shared by the whole run, so a reference or
 * string that outlives its test makes the unload check in cleanup fail.
 */
#include "RestovaClient.h"

#include <QTest>
#include <QUuid>

#include <cstdlib>
#include <cstring>
#include <thread>

// Lets an IID be a column type: QTest stores table cells through the Qt metatype system, and
// QFETCH reads them back by the same type.
Q_DECLARE_METATYPE(IID)

using namespace Corvane::Tests;

namespace {

// A template because the C-style interfaces share no base class, only the lpVtbl layout. The
// placeholder returned on failure matches no class name, so a comparison fails with a readable
// value.
template <typename T> QString runtimeClassName(T* object)
{
    OwnedString name;
    if (FAILED(object->lpVtbl->GetRuntimeClassName(object, name.put())))
        return QStringLiteral("<failed>");
    return name.toQString();
}

// Returns the identifiers as raw bytes in the order reported, because QByteArray lists can be
// compared and printed by QCOMPARE while IID structs cannot. The comparisons therefore check order
// too. A failed call gives an empty list.
template <typename T> QList<QByteArray> iidsOf(T* object)
{
    uint32_t count = 0;
    IID* iids = nullptr;
    QList<QByteArray> result;
    if (FAILED(object->lpVtbl->GetIids(object, &count, &iids)))
        return result;
    for (uint32_t i = 0; i < count; ++i)
        result.append(QByteArray(reinterpret_cast<const char*>(&iids[i]), sizeof(IID)));
    // The callee allocates the array and the caller frees it. The bytes were copied into the
    // result above, so nothing points into it any more.
    std::free(iids);
    return result;
}

QByteArray bytesOf(const IID& iid) { return QByteArray(reinterpret_cast<const char*>(&iid), sizeof(IID)); }

// An identifier in its registry form, as a runtime client's own headers carry it.
IID iidOf(const char* text)
{
    // QUuid splits the text the way IID does: three integers, then eight bytes taken in written
    // order. "{00000035-0000-0000-C000-000000000046}" gives data1 = 0x35 and Data4 = C0 00 00 00
    // 00 00 00 46.
    const QUuid uuid(QLatin1String{text});
    IID iid{uuid.data1, uuid.data2, uuid.data3, {}};
    std::memcpy(iid.Data4, uuid.data4, sizeof(iid.Data4));
    return iid;
}

// These are spelled out as text instead of being taken from the IID_ constants, so the tests can
// compare the two sets. A typing error here would show up as E_NOINTERFACE.
const IID wellKnownUnknown = iidOf("{00000000-0000-0000-C000-000000000046}");
const IID wellKnownInspectable = iidOf("{AF86E2E0-B12D-4C6A-9C5A-D7AA65101E90}");
const IID wellKnownActivationFactory = iidOf("{00000035-0000-0000-C000-000000000046}");
const IID wellKnownAgileObject = iidOf("{94EA2B94-E9CC-49E0-C0FF-EE64CA8F5B90}");
const IID wellKnownMarshal = iidOf("{00000003-0000-0000-C000-000000000046}");
const IID wellKnownWeakReference = iidOf("{00000037-0000-0000-C000-000000000046}");
const IID wellKnownWeakReferenceSource = iidOf("{00000038-0000-0000-C000-000000000046}");

Ref<__IHttpResponseClassPublicNonVirtuals> newResponse()
{
    return activate<__IHttpResponseClassPublicNonVirtuals>(RESTOVA_HTTP_RESPONSE_CLASS_NAME,
                                                           IID___IHttpResponseClassPublicNonVirtuals);
}

// The result code is dropped. Callers compare the text with non-empty strings, so a getter that
// delivers nothing still fails the test.
QString bodyOf(__IHttpResponseClassPublicNonVirtuals* response)
{
    OwnedString body;
    response->lpVtbl->GetResponseBody(response, body.put());
    return body.toQString();
}

} // namespace

// QTest runs the private slots in declaration order. A slot whose name ends in _data fills the
// table for its namesake, and cleanup runs after each row, so a leak is reported for the row that
// caused it.
class TestComponentRuntime : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A failure here makes QTest skip the remaining test functions, which is why they use the
    // client without checking that it loaded.
    void initTestCase()
    {
        QVERIFY2(RestovaClient::instance().isLoaded(), qPrintable(RestovaClient::instance().loadError()));
    }

    // Every test ends with nothing of the component alive.
    void cleanup() { QCOMPARE(RestovaClient::instance().canUnloadNow(), S_OK); }

    void stringsAreCountedAndShared()
    {
        auto& client = RestovaClient::instance();
        // A non-null dummy, so that the null check below proves the call wrote the out parameter.
        // The other tests use the same trick with pointers and enum values.
        HSTRING empty = reinterpret_cast<HSTRING>(1);
        // Length zero gives the null handle even though the buffer is not null: the empty string
        // has no object behind it.
        QCOMPARE(client.createString(u"abc", 0, &empty), S_OK);
        QVERIFY(empty == nullptr);
        // Starts at 7 so that the zero below must have been written by rawBuffer, which accepts
        // the null handle as an empty string.
        uint32_t length = 7;
        QCOMPARE(QString::fromUtf16(client.rawBuffer(nullptr, &length)), QString());
        QCOMPARE(length, 0u);
        QCOMPARE(client.createString(nullptr, 3, &empty), E_POINTER);

        OwnedString text(u"Grüße");
        // Lengths count UTF-16 units: the word has 5, though its UTF-8 form takes 7 bytes.
        QCOMPARE(client.stringLength(text.get()), 5u);
        QCOMPARE(text.toQString(), QStringLiteral("Grüße"));
        // Index 5 is one past the text. The buffer ends in a null that the length does not count,
        // and the length pointer may be null.
        QCOMPARE(client.rawBuffer(text.get(), nullptr)[5], u'\0');
        // A live string is enough to keep the component from being unloaded, even with no object
        // around.
        QCOMPARE(client.canUnloadNow(), S_FALSE);

        OwnedString copy;
        // Duplicating gives back the same handle with one more reference, not a copy of the text.
        // Dropping the first owner must therefore leave the second one readable.
        QCOMPARE(client.duplicateString(text.get(), copy.put()), S_OK);
        QVERIFY(copy.get() == text.get());
        text = OwnedString();
        QCOMPARE(copy.toQString(), QStringLiteral("Grüße"));
        QCOMPARE(client.deleteString(nullptr), S_OK);
    }

    void factoriesServeTheirClasses_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("factoryName");
        QTest::addColumn<IID>("defaultIid");
        QTest::newRow("casablanca") << QStringLiteral("Restova.CasablancaClass")
                                    << QStringLiteral("Restova.__CasablancaClassActivationFactory")
                                    << IID___ICasablancaClassPublicNonVirtuals;
        QTest::newRow("response") << QStringLiteral("Restova.HttpResponseClass")
                                  << QStringLiteral("Restova.__HttpResponseClassActivationFactory")
                                  << IID___IHttpResponseClassPublicNonVirtuals;
    }

    void factoriesServeTheirClasses()
    {
        QFETCH(QString, className);
        QFETCH(QString, factoryName);
        QFETCH(IID, defaultIid);

        HRESULT hr = E_FAIL;
        // The cast is valid because QString stores null-terminated UTF-16. The pointer belongs to
        // className, which has to stay unchanged during the call.
        Ref<IActivationFactory> factory = factoryFor(reinterpret_cast<const char16_t*>(className.utf16()), &hr);
        QCOMPARE(hr, S_OK);
        QVERIFY(factory);
        QCOMPARE(RestovaClient::instance().canUnloadNow(), S_FALSE);
        QCOMPARE(runtimeClassName(factory.get()), factoryName);
        // The factory lists only its own interface, although it also answers for others such as
        // IAgileObject, as the queryInterface rows show.
        QCOMPARE(iidsOf(factory.get()), QList<QByteArray>{bytesOf(IID_IActivationFactory)});
        TrustLevel trust = FullTrust;
        QCOMPARE(factory.get()->lpVtbl->GetTrustLevel(factory.get(), &trust), S_OK);
        QCOMPARE(trust, BaseTrust);

        Ref<IInspectable> object;
        QCOMPARE(factory.get()->lpVtbl->ActivateInstance(factory.get(), object.put()), S_OK);
        QVERIFY(object);
        // The factory goes first, so all that follows also shows that an object does not depend on
        // the factory that made it.
        factory.reset();
        QCOMPARE(runtimeClassName(object.get()), className);
        // The order is part of the expectation: default interface first, then the weak reference
        // source. The outer parentheses keep the comma inside the braces from splitting the
        // macro's arguments.
        QCOMPARE(iidsOf(object.get()), (QList<QByteArray>{bytesOf(defaultIid), bytesOf(IID_IWeakReferenceSource)}));
        trust = FullTrust;
        QCOMPARE(object.get()->lpVtbl->GetTrustLevel(object.get(), &trust), S_OK);
        QCOMPARE(trust, BaseTrust);

        // One identity whichever interface it is reached through.
        Ref<IUnknown> identity = object.query<IUnknown>(IID_IUnknown);
        Ref<IAgileObject> agile = object.query<IAgileObject>(IID_IAgileObject);
        QVERIFY(agile);
        // COM requires a query for IUnknown to give the same pointer from every interface of an
        // object; comparing these pointers is how callers tell whether two interfaces belong
        // together.
        QVERIFY(agile.query<IUnknown>(IID_IUnknown).get() == identity.get());
        Ref<IInspectable> byDefault = agile.query<IInspectable>(defaultIid);
        QVERIFY(byDefault.get() == object.get());
    }

    // The name has to match exactly. The longer name catches a comparison that stops at the end of
    // the known name, and the prefix catches one that stops at the end of the requested name.
    void unknownClassNamesGiveNoFactory_data()
    {
        QTest::addColumn<QString>("className");
        QTest::newRow("empty") << QString();
        QTest::newRow("other case") << QStringLiteral("restova.casablancaclass");
        QTest::newRow("without namespace") << QStringLiteral("CasablancaClass");
        QTest::newRow("longer") << QStringLiteral("Restova.CasablancaClass2");
        QTest::newRow("prefix") << QStringLiteral("Restova.Casablanca");
        QTest::newRow("factory name") << QStringLiteral("Restova.__HttpResponseClassActivationFactory");
    }

    void unknownClassNamesGiveNoFactory()
    {
        QFETCH(QString, className);
        const OwnedString name(className);
        // Must come back as null: a failed lookup has to clear the out parameter, so a caller
        // never releases a stale value.
        IActivationFactory* factory = reinterpret_cast<IActivationFactory*>(1);
        QCOMPARE(RestovaClient::instance().getActivationFactory(name.get(), &factory), CLASS_E_CLASSNOTAVAILABLE);
        QVERIFY(factory == nullptr);
    }

    void queryInterface_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<bool>("onFactory");
        QTest::addColumn<IID>("iid");
        QTest::addColumn<HRESULT>("expected");
        // An identifier that both classes and both factories must refuse.
        const IID unknownIid = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};
        for (const QString& name :
             {QStringLiteral("Restova.CasablancaClass"), QStringLiteral("Restova.HttpResponseClass")}) {
            // Drops the eight characters of "Restova.", so the row tags read "CasablancaClass" and
            // "HttpResponseClass".
            const QByteArray tag = name.mid(8).toLatin1();
            QTest::addRow("%s agile", tag.data()) << name << false << IID_IAgileObject << S_OK;
            QTest::addRow("%s weak source", tag.data()) << name << false << IID_IWeakReferenceSource << S_OK;
            QTest::addRow("%s marshal", tag.data()) << name << false << IID_IMarshal << S_OK;
            QTest::addRow("%s factory iface", tag.data()) << name << false << IID_IActivationFactory << E_NOINTERFACE;
            QTest::addRow("%s unknown", tag.data()) << name << false << unknownIid << E_NOINTERFACE;
            QTest::addRow("%s factory agile", tag.data()) << name << true << IID_IAgileObject << S_OK;
            QTest::addRow("%s factory marshal", tag.data()) << name << true << IID_IMarshal << S_OK;
            QTest::addRow("%s factory weak source", tag.data())
                << name << true << IID_IWeakReferenceSource << E_NOINTERFACE;
            QTest::addRow("%s factory unknown", tag.data()) << name << true << unknownIid << E_NOINTERFACE;
        }
        // The two classes must not answer for each other's default interface.
        QTest::newRow("casablanca other default") << QStringLiteral("Restova.CasablancaClass") << false
                                                  << IID___IHttpResponseClassPublicNonVirtuals << E_NOINTERFACE;
    }

    void queryInterface()
    {
        QFETCH(QString, className);
        QFETCH(bool, onFactory);
        QFETCH(IID, iid);
        QFETCH(HRESULT, expected);

        Ref<IActivationFactory> factory = factoryFor(reinterpret_cast<const char16_t*>(className.utf16()));
        QVERIFY(factory);
        Ref<IInspectable> object;
        // Both branches end with an IInspectable, so the query below is the same code for a
        // factory and for an instance.
        if (onFactory)
            object = factory.query<IInspectable>(IID_IInspectable);
        else
            QCOMPARE(factory.get()->lpVtbl->ActivateInstance(factory.get(), object.put()), S_OK);

        void* found = reinterpret_cast<void*>(1);
        QCOMPARE(object.get()->lpVtbl->QueryInterface(object.get(), &iid, &found), expected);
        if (FAILED(expected)) {
            QVERIFY(found == nullptr);
        } else {
            QVERIFY(found != nullptr);
            // A successful query adds a reference, and this raw pointer has no Ref to drop it;
            // without the Release, cleanup would find the component in use. The cast works because
            // every COM interface begins with the IUnknown slots.
            static_cast<IUnknown*>(found)->lpVtbl->Release(static_cast<IUnknown*>(found));
        }
    }

    // A runtime client asks with the platform's identifiers; each one reaches the interface that
    // the component's own identifier reaches.
    void wellKnownIidsReachTheSameInterfaces_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<bool>("onFactory");
        QTest::addColumn<IID>("wellKnown");
        QTest::addColumn<IID>("own");
        QTest::addColumn<HRESULT>("expected");
        // One entry holds the expected result for both targets, since they differ: a weak
        // reference source is found on objects but not on factories. The 7 entries, 2 classes and
        // 2 targets make 28 test rows.
        struct Row {
            const char* name;
            IID wellKnown;
            IID own;
            HRESULT onObject;
            HRESULT onFactory;
        };
        const Row rows[] = {
            {"unknown", wellKnownUnknown, IID_IUnknown, S_OK, S_OK},
            {"inspectable", wellKnownInspectable, IID_IInspectable, S_OK, S_OK},
            {"activation factory", wellKnownActivationFactory, IID_IActivationFactory, E_NOINTERFACE, S_OK},
            {"agile", wellKnownAgileObject, IID_IAgileObject, S_OK, S_OK},
            {"marshal", wellKnownMarshal, IID_IMarshal, S_OK, S_OK},
            {"weak reference", wellKnownWeakReference, IID_IWeakReference, E_NOINTERFACE, E_NOINTERFACE},
            {"weak source", wellKnownWeakReferenceSource, IID_IWeakReferenceSource, S_OK, E_NOINTERFACE},
        };
        for (const QString& name :
             {QStringLiteral("Restova.CasablancaClass"), QStringLiteral("Restova.HttpResponseClass")}) {
            const QByteArray tag = name.mid(8).toLatin1();
            for (const Row& row : rows) {
                QTest::addRow("%s %s", tag.data(), row.name)
                    << name << false << row.wellKnown << row.own << row.onObject;
                QTest::addRow("%s factory %s", tag.data(), row.name)
                    << name << true << row.wellKnown << row.own << row.onFactory;
            }
        }
    }

    void wellKnownIidsReachTheSameInterfaces()
    {
        QFETCH(QString, className);
        QFETCH(bool, onFactory);
        QFETCH(IID, wellKnown);
        QFETCH(IID, own);
        QFETCH(HRESULT, expected);
        Ref<IActivationFactory> factory = factoryFor(reinterpret_cast<const char16_t*>(className.utf16()));
        QVERIFY(factory);
        Ref<IUnknown> object;
        if (onFactory) {
            object = factory.query<IUnknown>(IID_IUnknown);
        } else {
            Ref<IInspectable> instance;
            QCOMPARE(factory.get()->lpVtbl->ActivateInstance(factory.get(), instance.put()), S_OK);
            object = instance.query<IUnknown>(IID_IUnknown);
        }
        QVERIFY(object);

        // Starts with a code that no row expects, so a query that leaves it unset cannot pass.
        HRESULT byWellKnown = E_UNEXPECTED;
        HRESULT byOwn = E_UNEXPECTED;
        const Ref<IUnknown> found = object.query<IUnknown>(wellKnown, &byWellKnown);
        const Ref<IUnknown> ownFound = object.query<IUnknown>(own, &byOwn);
        QCOMPARE(byWellKnown, expected);
        QCOMPARE(byOwn, expected);
        // When the query is refused both pointers are null and compare equal; the next check then
        // ties null to failure, so a row cannot pass with an error code and a pointer.
        QCOMPARE(found.get(), ownFound.get());
        QCOMPARE(!found, FAILED(expected));
    }

    void weakReferenceAnswersWellKnownIids()
    {
        Ref<__IHttpResponseClassPublicNonVirtuals> response = newResponse();
        QVERIFY(response);
        Ref<IWeakReferenceSource> source = response.query<IWeakReferenceSource>(wellKnownWeakReferenceSource);
        QVERIFY(source);
        Ref<IWeakReference> weak;
        QCOMPARE(source.get()->lpVtbl->GetWeakReference(source.get(), weak.put()), S_OK);
        QVERIFY(weak);

        // The weak reference is an object of its own. Asked for IUnknown it returns itself, not
        // the response it refers to, and it does not offer IInspectable.
        QVERIFY(weak.query<IUnknown>(wellKnownUnknown).get() == reinterpret_cast<IUnknown*>(weak.get()));
        QVERIFY(weak.query<IWeakReference>(wellKnownWeakReference).get() == weak.get());
        HRESULT hr = S_OK;
        QVERIFY(!weak.query<IInspectable>(wellKnownInspectable, &hr));
        QCOMPARE(hr, E_NOINTERFACE);

        // Resolve, by contrast, leads back to the response, and either identifier gives the same
        // address.
        for (const IID& iid : {wellKnownInspectable, wellKnownUnknown}) {
            Ref<IInspectable> resolved;
            QCOMPARE(weak.get()->lpVtbl->Resolve(weak.get(), &iid, resolved.put()), S_OK);
            QVERIFY(resolved.get() == reinterpret_cast<IInspectable*>(response.get()));
        }
    }

    void marshalerHandsObjectToAnotherThread()
    {
        Ref<__IHttpResponseClassPublicNonVirtuals> response = newResponse();
        QVERIFY(response);
        Ref<IMarshal> marshaler = response.query<IMarshal>(IID_IMarshal);
        QVERIFY(marshaler);
        // The marshaler answers for its object.
        QVERIFY(marshaler.query<IUnknown>(IID_IUnknown).get() == response.query<IUnknown>(IID_IUnknown).get());

        uintptr_t token = 0;
        // The token is unmarshaled once, in the thread below. Any reference it stands for has to
        // be used up there, or cleanup would find the object still alive.
        QCOMPARE(marshaler.get()->lpVtbl->MarshalInterface(marshaler.get(), &IID___IHttpResponseClassPublicNonVirtuals,
                                                           reinterpret_cast<IUnknown*>(response.get()), &token),
                 S_OK);
        HRESULT unmarshaled = E_FAIL;
        // QCOMPARE only returns from the function it is written in, so the thread stores its
        // result and the test checks it after the join. The join also keeps the locals captured by
        // reference alive and makes the body written there visible here.
        std::thread([&] {
            Ref<__IHttpResponseClassPublicNonVirtuals> there;
            unmarshaled = marshaler.get()->lpVtbl->UnmarshalInterface(
                marshaler.get(), token, &IID___IHttpResponseClassPublicNonVirtuals, there.putVoid());
            const OwnedString body(u"from another thread");
            there.get()->lpVtbl->SetResponseBody(there.get(), body.get());
        }).join();
        QCOMPARE(unmarshaled, S_OK);
        // Text set through the other thread's pointer is read through this one, which shows that
        // both are the same object and not copies.
        QCOMPARE(bodyOf(response.get()), QStringLiteral("from another thread"));
    }

    void weakReferenceResolvesOnlyWhileObjectLives()
    {
        Ref<__IHttpResponseClassPublicNonVirtuals> response = newResponse();
        QVERIFY(response);
        Ref<IWeakReference> weak;
        {
            // The source is a strong reference to the response, so it lives in an inner scope;
            // held longer, it would keep the object alive past the reset below.
            Ref<IWeakReferenceSource> source = response.query<IWeakReferenceSource>(IID_IWeakReferenceSource);
            QVERIFY(source);
            QCOMPARE(source.get()->lpVtbl->GetWeakReference(source.get(), weak.put()), S_OK);
        }
        QVERIFY(weak);

        Ref<IInspectable> resolved;
        QCOMPARE(weak.get()->lpVtbl->Resolve(weak.get(), &IID___IHttpResponseClassPublicNonVirtuals, resolved.put()),
                 S_OK);
        QVERIFY(resolved.get() == reinterpret_cast<IInspectable*>(response.get()));
        // A refused interface clears the out pointer. This also drops the strong reference from
        // the first Resolve, leaving response as the last one before its reset.
        QCOMPARE(weak.get()->lpVtbl->Resolve(weak.get(), &IID_IActivationFactory, resolved.put()), E_NOINTERFACE);
        QVERIFY(!resolved);

        response.reset();
        // The object is gone, but the weak reference itself still keeps the component loaded.
        QCOMPARE(RestovaClient::instance().canUnloadNow(), S_FALSE);
        // Resolving a dead object succeeds with a null pointer, so a caller has to test the
        // pointer and not just the result code.
        QCOMPARE(weak.get()->lpVtbl->Resolve(weak.get(), &IID_IInspectable, resolved.put()), S_OK);
        QVERIFY(!resolved);
    }

    // Lets a thread resolve the weak reference while the last strong reference is dropped: 200
    // rounds of 50 attempts. Either outcome of a Resolve is fine, so nothing is compared; an error
    // would show as a crash, a sanitizer report or a failed cleanup.
    void weakReferenceRacesWithLastRelease()
    {
        for (int round = 0; round < 200; ++round) {
            Ref<__IHttpResponseClassPublicNonVirtuals> response = newResponse();
            Ref<IWeakReference> weak;
            Ref<IWeakReferenceSource> source = response.query<IWeakReferenceSource>(IID_IWeakReferenceSource);
            source.get()->lpVtbl->GetWeakReference(source.get(), weak.put());
            // Without this, source would keep the object alive and the reset below would not be
            // the last release.
            source.reset();
            std::thread resolver([&] {
                for (int i = 0; i < 50; ++i) {
                    // Declared inside the loop so that each strong reference is dropped at once.
                    // If a Resolve wins the race, this thread is the one that destroys the object.
                    Ref<IInspectable> resolved;
                    weak.get()->lpVtbl->Resolve(weak.get(), &IID_IInspectable, resolved.put());
                }
            });
            response.reset();
            // The thread uses weak by reference, so it has to end before the round's locals are
            // destroyed.
            resolver.join();
        }
    }

    void freshResponseHoldsEmptyStrings()
    {
        Ref<__IHttpResponseClassPublicNonVirtuals> response = newResponse();
        QVERIFY(response);
        // Both strings start non-empty, so the null handles below must come from the getters.
        OwnedString body(u"x");
        OwnedString status(u"x");
        QCOMPARE(response.get()->lpVtbl->GetResponseBody(response.get(), body.put()), S_OK);
        QCOMPARE(response.get()->lpVtbl->GetResponseStatus(response.get(), status.put()), S_OK);
        QVERIFY(body.get() == nullptr);
        QVERIFY(status.get() == nullptr);
    }

    void settersKeepAndShareTheString()
    {
        Ref<__IHttpResponseClassPublicNonVirtuals> response = newResponse();
        auto* vtbl = response.get()->lpVtbl;
        {
            OwnedString status(u"200");
            QCOMPARE(vtbl->SetResponseStatus(response.get(), status.get()), S_OK);
            OwnedString held;
            QCOMPARE(vtbl->GetResponseStatus(response.get(), held.put()), S_OK);
            // The getter hands out the very handle that was set, with a reference of its own,
            // instead of a new string.
            QVERIFY(held.get() == status.get());
            // Setting the handle the object already holds must leave it intact, so the setter may
            // not lose the string while replacing it with itself.
            QCOMPARE(vtbl->SetResponseStatus(response.get(), status.get()), S_OK);
            QCOMPARE(vtbl->GetResponseStatus(response.get(), held.put()), S_OK);
            QVERIFY(held.get() == status.get());
        }
        // The caller's string is gone; the object's reference keeps the text.
        OwnedString status;
        vtbl->GetResponseStatus(response.get(), status.put());
        QCOMPARE(status.toQString(), QStringLiteral("200"));

        // The null handle is a valid value, the empty string, and replaces the earlier text.
        QCOMPARE(vtbl->SetResponseStatus(response.get(), nullptr), S_OK);
        QCOMPARE(vtbl->GetResponseStatus(response.get(), status.put()), S_OK);
        QCOMPARE(status.toQString(), QString());

        const OwnedString body(u"{\"a\":1}");
        QCOMPARE(vtbl->SetResponseBody(response.get(), body.get()), S_OK);
        QCOMPARE(bodyOf(response.get()), QStringLiteral("{\"a\":1}"));
        const OwnedString other(u"second");
        QCOMPARE(vtbl->SetResponseBody(response.get(), other.get()), S_OK);
        QCOMPARE(bodyOf(response.get()), QStringLiteral("second"));
    }

    void nullOutPointersAreRefused()
    {
        Ref<IActivationFactory> factory = factoryFor(RESTOVA_HTTP_RESPONSE_CLASS_NAME);
        QCOMPARE(factory.get()->lpVtbl->ActivateInstance(factory.get(), nullptr), E_POINTER);
        // The class name is null too, yet E_POINTER is expected and not the code for an unknown
        // class.
        QCOMPARE(RestovaClient::instance().getActivationFactory(nullptr, nullptr), E_POINTER);
        Ref<__IHttpResponseClassPublicNonVirtuals> response = newResponse();
        QCOMPARE(response.get()->lpVtbl->GetResponseBody(response.get(), nullptr), E_POINTER);
        QCOMPARE(response.get()->lpVtbl->QueryInterface(response.get(), &IID_IUnknown, nullptr), E_POINTER);
    }
};

QTEST_GUILESS_MAIN(TestComponentRuntime)
#include "tst_ComponentRuntime.moc"
