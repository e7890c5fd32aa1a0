#pragma once

#include "tests/support/FakeCatalogueServer.h"
#include "tests/support/IcecastServer.h"
#include "tests/support/RangeFileServer.h"

#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

// The local peers the demo points the app at, on loopback and free ports: the catalogue
// server (TLS) answering geo, discovery, session and client information from the demo's
// fixtures, a plain one for the geo lookup, and an icecast mount whose title changes every
// few seconds, and two file servers for the podcast episodes (an MP3 by lame, a short MP4 by
// ffmpeg, made at start). They end with this object.
class DemoPeers : public QObject {
    Q_OBJECT

public:
    static constexpr const char* CatalogueHost = "api.corvane-demo.com";
    static constexpr const char* DiscoveryDomain = "discovery.corvane-demo.com";
    static constexpr const char* GeoHost = "geo.corvane-demo.com";

    // Starts all of them; false with the reason when one does not come up.
    bool start(const QString& fixtures, QString* error);

    // What the app needs to reach them.
    QString catalogueServer() const;
    QString discoveryServer() const;
    QString geoServer() const;
    QString caFile() const { return m_catalogue.caFile(); }
    QStringList resolveOverrides() const;
    QUrl streamUrl() const { return m_radio ? m_radio->streamUrl() : QUrl(); }
    // The catalogue server itself, for a test that answers more than the demo does.
    Corvane::Tests::FakeCatalogueServer& catalogue() { return m_catalogue; }
    // The mount's title set now (through the server's admin call); the titles stop changing
    // by themselves, so that one stays.
    bool setTitle(const QString& song, QString* error);
    // The server of the audio episodes, for a test that paces them.
    Corvane::Tests::RangeFileServer& audioEpisodes() { return m_audioEpisodes; }
    // How many listeners the mount has now; -1 when the server's statistics cannot be read.
    int listeners(QString* error) const { return m_radio ? m_radio->listenerCount(error) : -1; }

private:
    void nextTitle();
    // The podcast views, and the episode files behind their download data.
    bool startPodcasts(const QString& fixtures, QString* error);

    Corvane::Tests::FakeCatalogueServer m_catalogue;
    Corvane::Tests::FakeCatalogueServer m_geo;
    std::unique_ptr<Corvane::Tests::IcecastServer> m_radio;
    QTemporaryDir m_media;
    Corvane::Tests::RangeFileServer m_audioEpisodes;
    Corvane::Tests::RangeFileServer m_videoEpisodes;
    QTimer m_titles;
    int m_title = 0;
};
