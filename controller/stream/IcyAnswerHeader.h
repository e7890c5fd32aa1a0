#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace Corvane::Controller::Stream {

// The answer header of a stream server, from its status line to the empty line. It is outside
// input: the status comes from the status line only, field names match in any case, and the
// metadata interval is read strictly.
class IcyAnswerHeader {
public:
    static constexpr qint64 MaxBytes = 16 * 1024;
    static constexpr quint32 MinMetaint = 64;
    static constexpr quint32 MaxMetaint = 1024 * 1024;

    enum class MetaintState { Absent, Unreadable, OutOfRange, Valid };
    struct Metaint {
        MetaintState state = MetaintState::Absent;
        quint32 value = 0;
    };

    explicit IcyAnswerHeader(QByteArray raw);

    const QByteArray& raw() const { return m_raw; }
    // The header as text, each line decoded on its own as UTF-8, else ISO-8859-1 (a server may
    // send one field in each); lines end with LF.
    QString text() const;
    // The code of the status line ("ICY 200 OK", "HTTP/1.0 302 Found"); 0 when it has none.
    int statusCode() const;
    // The trimmed value of the first field of that name; nothing when there is none.
    std::optional<QByteArray> value(QByteArrayView name) const;
    Metaint metaint() const;
    // The redirect target: the "Location" value, or what follows "link=" in it, without blanks;
    // empty when there is no location.
    QString location() const;

private:
    QByteArray m_raw;
};

} // namespace Corvane::Controller::Stream
