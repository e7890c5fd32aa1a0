/*
 * Declares the records that the JSON tests read and write. Each one describes its own JSON form in
 * a static contract(), which builds the contract once, on first use, and then hands out the same
 * object. A contract pairs a JSON name with a pointer to a field, or with a getter and a setter.
 * The shapes link their contracts both ways: extends leads to the base, kinds to the derived
 * records that the base admits. Shape and Circle name classes declared after them, so their
 * contract() bodies stand at the end, where those classes are complete.
 */
#pragma once

#include "platform/core/Event.h"
#include "types/json/Serializer.h"

#include <QDateTime>
#include <QStringList>

#include <memory>
#include <optional>

// Records that exercise every member kind of the contract engine.
namespace Corvane::Tests::Probe {

using namespace Corvane::Types;

enum class Shade : qint32 { None = 0, Dark = 1 };

class Leaf {
public:
    static const Json::Contract<Leaf>& contract()
    {
        using C = Json::Contract<Leaf>;
        static const C contract = C("Leaf", "Corvane.Tests.Probe").members({C::int32("v", &Leaf::v)});
        return contract;
    }
    qint32 v = 0;
};

class Probe {
public:
    static const Json::Contract<Probe>& contract()
    {
        using C = Json::Contract<Probe>;
        // "V" and "v" are two names for the one field v: "V" goes through the getter and the
        // notifying setter, "v" straight to the field. When a text holds both, the later one wins:
        // {"V":1,"v":0} leaves 0.
        static const C contract = C("Probe", "Corvane.Tests.Probe")
                                      .members({
                                          C::text("s", &Probe::s),
                                          C::int32("i", &Probe::i),
                                          C::int64("l", &Probe::l),
                                          C::boolean("b", &Probe::b),
                                          C::enumeration("e", &Probe::e),
                                          C::date("d", &Probe::d),
                                          C::nested<Leaf>("n", &Probe::n),
                                          C::list<Leaf>("ls", &Probe::ls),
                                          C::textList("ts", &Probe::ts),
                                          C::int32("V", &Probe::V, &Probe::setV),
                                          C::int32("v", &Probe::v),
                                      });
        return contract;
    }

    Platform::Event<QString> PropertyChanged;
    qint32 V() const { return v; }
    // Stores first and raises after, so a listener that calls V() gets the new value. There is no
    // test for an unchanged value: each call raises the event.
    void setV(qint32 value)
    {
        v = value;
        PropertyChanged.raise(QStringLiteral("V"));
    }

    QString s;
    qint32 i = 0;
    qint64 l = 0;
    bool b = false;
    Shade e = Shade::None;
    QDateTime d = Json::ScalarCodec::zeroDate();
    std::shared_ptr<Leaf> n = std::make_shared<Leaf>();
    // Having no value is a state of its own, written as null and distinct from a list without
    // items.
    std::optional<QList<std::shared_ptr<Leaf>>> ls;
    std::optional<QStringList> ts;
    // Differs from 0, so that {} (v stays -1) can be told from a text that sets v to 0.
    qint32 v = -1;
};

// A small hierarchy for type hints: Circle and its BigCircle are known kinds of Shape;
// Square derives from Shape without being one.
class Circle;
class Shape {
public:
    // Makes the hierarchy polymorphic, which dynamic_cast from Shape to Circle needs.
    virtual ~Shape() = default;
    static const Json::Contract<Shape>& contract();
    QString name;
};

class Circle : public Shape {
public:
    static const Json::Contract<Circle>& contract();
    qint32 r = 0;
};

class BigCircle : public Circle {
public:
    static const Json::Contract<BigCircle>& contract()
    {
        using C = Json::Contract<BigCircle>;
        static const C contract =
            C("BigCircle", "Corvane.Tests.Probe").extends<Circle>().members({C::boolean("big", &BigCircle::big)});
        return contract;
    }
    bool big = false;
};

class Square : public Shape {
public:
    static const Json::Contract<Square>& contract()
    {
        using C = Json::Contract<Square>;
        static const C contract = C("Square", "Corvane.Tests.Probe").extends<Shape>().members({});
        return contract;
    }
};

class Drawing {
public:
    static const Json::Contract<Drawing>& contract()
    {
        using C = Json::Contract<Drawing>;
        static const C contract = C("Drawing", "Corvane.Tests.Probe")
                                      .members({
                                          C::nested<Shape>("main", &Drawing::main),
                                          C::list<Shape>("shapes", &Drawing::shapes),
                                      });
        return contract;
    }
    std::shared_ptr<Shape> main;
    std::optional<QList<std::shared_ptr<Shape>>> shapes;
};

inline const Json::Contract<Shape>& Shape::contract()
{
    using C = Json::Contract<Shape>;
    // Names Circle alone; BigCircle is reached through the kinds of Circle.
    static const C contract =
        C("Shape", "Corvane.Tests.Probe").kinds<Circle>().members({C::text("name", &Shape::name)});
    return contract;
}

inline const Json::Contract<Circle>& Circle::contract()
{
    using C = Json::Contract<Circle>;
    static const C contract =
        C("Circle", "Corvane.Tests.Probe").extends<Shape>().kinds<BigCircle>().members({C::int32("r", &Circle::r)});
    return contract;
}

} // namespace Corvane::Tests::Probe
