#pragma once

#include <QString>
#include <QtGlobal>

namespace Corvane::Common::IcyAnalyzer {

// Reads the fields the stream controllers need from an ICY answer header and from
// in-band metadata blocks, and names continuous recordings. Holds no state.
//
// Header fields are found by name, case-insensitively, as the name of a header line
// (the text before its first colon); the value is the rest of the line, trimmed.
// A missing, empty or unreadable value gives the operation's default.
// A null text is a caller's error: std::invalid_argument, except for the artist and
// title readers, which answer "Unknown".
class IcyAnalyzer {
public:
    IcyAnalyzer() = default;

    // True when the status line holds "200 OK".
    bool CheckIcyHeadersOkStatus(const QString& header) const;
    // "icy-metaint" in bytes; 0 when absent or not a number.
    quint32 GetIcyMetaint(const QString& header) const;
    // "icy-br" (kbit/s) in bit/s; the first number of a list such as "128,128";
    // 0 when absent, not a number or beyond 32 bits.
    quint32 GetIcyBitrate(const QString& header) const;
    // "Content-Type" with every blank removed; "" when absent.
    QString GetIcyStreamType(const QString& header) const;
    // "icy-name" made file-name safe; "undefined_name" when absent or nothing is left.
    QString GetIcyStreamName(const QString& header) const;
    // "icy-genre" made file-name safe; "undefined_ganre" when absent or nothing is left.
    QString GetIcyGenre(const QString& header) const;

    // The StreamTitle value of a metadata block; "" when the block has none.
    QString GetIcyTegChangeName(const QString& metadata) const;
    // The metadata text up to ";StreamUrl=", followed by ";StreamUrl='';".
    // Throws std::out_of_range when nothing precedes it.
    QString GetClearedIcyTag(const QString& metadata) const;
    // The StreamTitle value; "Unknown" for an empty text (a null one included).
    QString GetIcyArtistName(const QString& metadata) const;
    QString GetIcyTitleName(const QString& metadata) const;

    // Base name (no extension) of a continuous recording: the file-name safe station
    // name, "_" and the local time as dd_MM_yyyy_HH-mm-ss, read from the platform clock.
    QString GetIcyNameForContinueSaving(const QString& streamName) const;
};

} // namespace Corvane::Common::IcyAnalyzer
