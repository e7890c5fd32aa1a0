#pragma once

#include "views/converters/MappingConverter.h"
#include "common/ControllerStates.h"

namespace Corvane::Views {

// A ShadowDownloaderState equal to downloaderState gives valueForDownloaderState, any other one valueForOther; a value of another
// type (a plain number included) and none give unset. Markup, which has only numbers, calls
// convertDownloaderState.
class FromDownloaderStateToValueConverter : public MappingConverter {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant valueForDownloaderState READ ValueForDownloaderState WRITE SetValueForDownloaderState NOTIFY outputsChanged FINAL)
    Q_PROPERTY(QVariant valueForOther READ ValueForOther WRITE SetValueForOther NOTIFY outputsChanged FINAL)
    Q_PROPERTY(qint32 downloaderState READ DownloaderStateProperty WRITE SetDownloaderState NOTIFY outputsChanged FINAL)

public:
    explicit FromDownloaderStateToValueConverter(QObject* parent = nullptr);

    QVariant ValueForDownloaderState() const { return output(m_valueForDownloaderState); }
    void SetValueForDownloaderState(const QVariant& value);
    QVariant ValueForOther() const { return output(m_valueForOther); }
    void SetValueForOther(const QVariant& value);
    Common::ShadowDownloaderState DownloaderState() const { return static_cast<Common::ShadowDownloaderState>(m_downloaderState); }
    qint32 DownloaderStateProperty() const { return m_downloaderState; }
    void SetDownloaderState(qint32 value);

    QVariant Convert(const QVariant& value, const QVariant& parameter) const override;
    QVariant ConvertDownloaderState(Common::ShadowDownloaderState state) const;
    // The typed form for markup: the number is taken as a ShadowDownloaderState.
    Q_INVOKABLE QVariant convertDownloaderState(qint32 state) const { return ConvertDownloaderState(static_cast<Common::ShadowDownloaderState>(state)); }

Q_SIGNALS:
    void outputsChanged();

protected:
    FromDownloaderStateToValueConverter(QMetaType valueType, QObject* parent);

private:
    QVariant m_valueForDownloaderState;
    QVariant m_valueForOther;
    qint32 m_downloaderState = 400;
};

} // namespace Corvane::Views
