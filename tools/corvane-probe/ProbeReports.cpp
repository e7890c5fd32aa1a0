/*
 * Answers the engine's stream report calls without any network. A request for mirrors gets a list
 * with the one address, while the connection and title reports drop their arguments, pass through
 * skipped() and return a null string. No coroutine here awaits anything, so each has its result
 * ready at once.
 */
#include "ProbeReports.h"

#include "types/Requests/StreamMirrors.h"

#include <QTextStream>

ProbeReports::ProbeReports(QString address) : address(std::move(address)) {}

// exchange sets the flag and returns its old value in one atomic step, so of two reports arriving
// together just one sees false and prints.
void ProbeReports::skipped()
{
    // Once: the reader reports on every title change.
    if (!told.exchange(true))
        QTextStream(stderr) << "no catalogue server configured: stream reports are skipped\n";
}

QCoro::Task<std::shared_ptr<Corvane::Types::Requests::StreamMirrors>> ProbeReports::GetStreamMirrors(QString, QString,
                                                                                                     QString)
{
    auto answer = std::make_shared<Corvane::Types::Requests::StreamMirrors>();
    answer->mirrors = QStringList{address};
    co_return answer;
}

QCoro::Task<QString> ProbeReports::ConnectionSucceeded(QString, QString, QString, QString, QString, QString)
{
    skipped();
    co_return QString();
}

QCoro::Task<QString> ProbeReports::ConnectionFailed(QString, QString, QString, QString, QString)
{
    skipped();
    co_return QString();
}

QCoro::Task<QString> ProbeReports::ConnectionEnded(QString, QString, QString, QString, QString)
{
    skipped();
    co_return QString();
}

QCoro::Task<QString> ProbeReports::TagsChanged(QString, QString, QString, QString, QString, QString, QString, QString)
{
    skipped();
    co_return QString();
}
