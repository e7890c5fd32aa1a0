#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

namespace Corvane::Api::Broadcast {

// The "TYPES" table of a browse answer: alias text to full type name, in the order the
// answer lists them.
class BroadcastTypesDictionary {
public:
    // False when the alias is there already.
    bool add(const QString& alias, const QString& typeName);

    bool contains(const QString& alias) const { return m_byAlias.contains(alias); }
    // The type name of the alias; a missing alias is a MissingTypeError.
    QString at(const QString& alias) const;
    // (alias, type name) in the answer's order.
    const QList<QPair<QString, QString>>& entries() const { return m_entries; }
    qsizetype size() const { return m_entries.size(); }

private:
    QList<QPair<QString, QString>> m_entries;
    QHash<QString, QString> m_byAlias;
};

} // namespace Corvane::Api::Broadcast
