/*
 * Runs a reader against a station and copies the blocks its player channel hands out into one byte
 * array that a test can compare. loopedStation() scripts the server side, the constructor builds
 * the reader for a single mirror, and start() connects and then subscribes the tap. The tap's
 * handler and the test may be on different threads, so the collected bytes and their count sit
 * behind one mutex. Nothing is collected until start() has returned true, and the destructor stops
 * the reader.
 */
#pragma once

#include "controller/DataChannel.h"
#include "controller/stream/ReaderModule.h"
#include "platform/async/AsyncGate.h"
#include "tests/controller/stream/RecordingReports.h"
#include "tests/support/ScriptedStreamServer.h"

#include <QByteArray>
#include <QCoroTask>
#include <QMutex>
#include <QMutexLocker>

#include <chrono>
#include <memory>

namespace Corvane::Tests {

// A reader on a station, and a tap on its player channel that keeps every block the channel
// hands out, as the player's stream gets them.
class RadioFixture {
public:
    // An ICY answer and the audio looped behind it in blocks of metaint, without titles.
    static ScriptedStreamServer::Script loopedStation(const QByteArray& audio, int metaint,
                                                      const QByteArray& contentType = "audio/mpeg")
    {
        QByteArray wire;
        // Takes whole blocks and leaves out a shorter tail: 10 bytes with a metaint of 4 give
        // blocks at 0 and 4 and drop the last 2. metaint must be above zero, or the loop would not
        // advance.
        for (qsizetype at = 0; at + metaint <= audio.size(); at += metaint)
            wire += ScriptedStreamServer::block(audio.mid(at, metaint));
        return {ScriptedStreamServer::awaitRequest(),
                ScriptedStreamServer::send(ScriptedStreamServer::header(
                    "ICY 200 OK", {"icy-name: Test", "icy-br: 128", "Content-Type: " + contentType,
                                   "icy-metaint: " + QByteArray::number(metaint)})),
                ScriptedStreamServer::repeat(wire)};
    }

    RadioFixture(const QString& url, const QString& displayType)
    {
        m_reports->setMirrors({url});
        Controller::Stream::ReaderModule::Options options;
        options.readTimeout = std::chrono::milliseconds(10000);
        m_reader = Controller::Stream::ReaderModule::create(QStringLiteral("session"), QStringLiteral("server.example"),
                                                            QStringLiteral("stream"), displayType,
                                                            std::make_shared<Platform::AsyncGate>(), m_reports,
                                                            options);
    }

    ~RadioFixture() { stop(); }
    RadioFixture(const RadioFixture&) = delete;
    RadioFixture& operator=(const RadioFixture&) = delete;

    bool start()
    {
        if (!QCoro::waitFor(m_reader->StartConnectionToTheStation()))
            return false;
        const std::shared_ptr<Controller::DataChannel> channel = m_reader->PlayerChannel();
        // Blocks filled before this line are not in tapped(). The handler holds the channel by
        // shared pointer but the fixture by plain this, so the fixture must outlive the
        // subscription.
        m_tap = channel->OnChannelIsFilled.subscribe([this, channel](int) {
            QByteArray block(channel->ChannelSize(), '\0');
            channel->GetBytesFromChannel(block, false);
            QMutexLocker lock(&m_mutex);
            m_tapped += block;
            ++m_blocks;
        });
        return true;
    }

    void stop()
    {
        // The destructor calls stop() again after a test has done so, so a reader in STOPPED or
        // NONE is left alone.
        if (m_reader->Status() != Common::ReaderState::STOPPED && m_reader->Status() != Common::ReaderState::NONE)
            QCoro::waitFor(m_reader->StopConnectionToTheStation());
    }

    // Ends the copying while the reader runs on; what was collected stays readable.
    void untap() { m_tap.reset(); }

    const std::shared_ptr<Controller::Stream::ReaderModule>& reader() const { return m_reader; }
    QByteArray tapped() const
    {
        QMutexLocker lock(&m_mutex);
        return m_tapped;
    }
    int blocks() const
    {
        QMutexLocker lock(&m_mutex);
        return m_blocks;
    }

private:
    std::shared_ptr<RecordingReports> m_reports = std::make_shared<RecordingReports>();
    std::shared_ptr<Controller::Stream::ReaderModule> m_reader;
    Platform::EventSubscription m_tap;
    mutable QMutex m_mutex;
    QByteArray m_tapped;
    int m_blocks = 0;
};

} // namespace Corvane::Tests
