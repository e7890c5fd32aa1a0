#pragma once

#include "controller/DataChannel.h"
#include "controller/stream/ReaderModule.h"

#include <QByteArray>
#include <QMutex>
#include <QMutexLocker>
#include <QThreadPool>

#include <pthread.h>

#include <memory>

namespace Corvane::Tests {

// The two consumers of a reader, as the player and the recorder take their blocks: the player
// takes its block with a notice, inline or from another thread as a media pipeline does; the
// recorder takes it inside its filled handler and signals when done. Both keep what they got.
class StreamConsumers {
public:
    enum class PlayerMode { Inline, OtherThread, Never };

    StreamConsumers(Controller::Stream::ReaderModule& reader, PlayerMode playerMode, bool withRecorder)
        : m_player(reader.PlayerChannel()), m_recorder(reader.RecorderChannel()), m_playerMode(playerMode),
          m_playerBlock(m_player->ChannelSize(), '\0'), m_recorderBlock(m_recorder->ChannelSize(), '\0')
    {
        m_playerToken = m_player->OnChannelIsFilled.add([this](int) { onPlayerFilled(); });
        m_recorderToken = m_recorder->OnChannelIsFilled.add([this](int) { onRecorderFilled(); });
        // Both join before the first block is read, so both get every block: the player counts
        // as in use while the recorder's start signals, and its own start completes the round.
        m_player->setInUse(true);
        if (withRecorder)
            m_recorder->StartStreamChannel();
        m_player->StartStreamChannel();
    }

    ~StreamConsumers()
    {
        m_player->OnChannelIsFilled.remove(m_playerToken);
        m_recorder->OnChannelIsFilled.remove(m_recorderToken);
        m_pipeline.waitForDone();
    }

    void stopPlayer() { m_player->StopStreamChannel(); }

    QByteArray playerBytes() const
    {
        QMutexLocker lock(&m_mutex);
        return m_playerBytes;
    }
    QByteArray recorderBytes() const
    {
        QMutexLocker lock(&m_mutex);
        return m_recorderBytes;
    }
    int playerBlocksOffered() const
    {
        QMutexLocker lock(&m_mutex);
        return m_playerOffered;
    }
    // True when a block arrived while a consumer still handled the one before on that thread.
    bool deliveredInsideAHandler() const
    {
        QMutexLocker lock(&m_mutex);
        return m_nested;
    }
    // Deepest stack seen in a consumer's handler, measured from the top of its thread's stack.
    qint64 deepestStack() const
    {
        QMutexLocker lock(&m_mutex);
        return m_deepest;
    }

private:
    void noteStack()
    {
        pthread_attr_t attributes;
        if (pthread_getattr_np(pthread_self(), &attributes) != 0)
            return;
        void* low = nullptr;
        size_t size = 0;
        pthread_attr_getstack(&attributes, &low, &size);
        pthread_attr_destroy(&attributes);
        const auto top = reinterpret_cast<quintptr>(low) + size;
        const qint64 depth = qint64(top - reinterpret_cast<quintptr>(__builtin_frame_address(0)));
        QMutexLocker lock(&m_mutex);
        m_deepest = qMax(m_deepest, depth);
    }

    // Counts handlers running on this thread: a block delivered from inside another block's
    // handling would make it two.
    struct Nesting {
        explicit Nesting(StreamConsumers& owner) : m_owner(owner)
        {
            if (++depth() > 1) {
                QMutexLocker lock(&m_owner.m_mutex);
                m_owner.m_nested = true;
            }
        }
        ~Nesting() { --depth(); }
        static int& depth()
        {
            thread_local int value = 0;
            return value;
        }
        StreamConsumers& m_owner;
    };

    void onPlayerFilled()
    {
        const Nesting nesting(*this);
        noteStack();
        {
            QMutexLocker lock(&m_mutex);
            ++m_playerOffered;
        }
        switch (m_playerMode) {
        case PlayerMode::Inline: {
            // Taken with its notice, so the reader hears of it inside the channel's lock.
            QByteArray block(m_player->ChannelSize(), '\0');
            m_player->GetBytesFromChannel(block, true);
            QMutexLocker lock(&m_mutex);
            m_playerBytes += block;
            break;
        }
        case PlayerMode::OtherThread: m_pipeline.start([this] { takePlayerBlock(); }); break;
        case PlayerMode::Never: break;
        }
    }

    void takePlayerBlock()
    {
        QByteArray block(m_player->ChannelSize(), '\0');
        m_player->GetBytesFromChannel(block, false);
        {
            QMutexLocker lock(&m_mutex);
            m_playerBytes += block;
        }
        m_player->NotifyCleared();
    }

    void onRecorderFilled()
    {
        const Nesting nesting(*this);
        noteStack();
        m_recorder->GetBytesFromChannel(m_recorderBlock, false);
        {
            QMutexLocker lock(&m_mutex);
            m_recorderBytes += m_recorderBlock;
        }
        m_recorder->NotifyCleared();
    }

    std::shared_ptr<Controller::DataChannel> m_player;
    std::shared_ptr<Controller::DataChannel> m_recorder;
    PlayerMode m_playerMode;
    QByteArray m_playerBlock;
    QByteArray m_recorderBlock;
    unsigned long long m_playerToken = 0;
    unsigned long long m_recorderToken = 0;
    // Stands for the media pipeline's thread.
    QThreadPool m_pipeline;
    mutable QMutex m_mutex;
    QByteArray m_playerBytes;
    QByteArray m_recorderBytes;
    int m_playerOffered = 0;
    qint64 m_deepest = 0;
    bool m_nested = false;
};

} // namespace Corvane::Tests
