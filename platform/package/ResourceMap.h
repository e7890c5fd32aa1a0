#pragma once

#include <QHash>
#include <QString>

namespace Corvane::Platform {

// A packaged map of texts by key: the app's strings ("Resources") or a
// configuration map such as "CorvaneConfig". Each map is read once.
class ResourceMap {
public:
    // The map of that name; an unknown or unreadable map is empty.
    static const ResourceMap& named(const QString& mapName);
    // The app's display strings.
    static const ResourceMap& strings();

    // The text of the key; the empty text for a key the map lacks.
    QString getString(const QString& key) const;
    bool contains(const QString& key) const;

private:
    explicit ResourceMap(const QString& packageUri);

    QHash<QString, QString> m_values;
};

} // namespace Corvane::Platform
