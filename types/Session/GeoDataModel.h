#pragma once

#include "types/json/Contract.h"

#include <QString>

namespace Corvane::Types::Session {

// The geo-IP lookup of the client's address.
class GeoDataModel {
public:
    static const Json::Contract<GeoDataModel>& contract();

    // False only for the placeholder made without a server session.
    bool isGeoDataReal = true;
    qint32 area_code = 0;
    QString city = QStringLiteral("");
    QString continent_code = QStringLiteral("");
    QString country_code = QStringLiteral("");
    QString country_code3 = QStringLiteral("");
    QString country_name = QStringLiteral("");
    qint32 dma_code = 0;
    QString latitude = QStringLiteral("");
    QString longitude = QStringLiteral("");
    QString postal_code = QStringLiteral("");
    QString region = QStringLiteral("");
};

} // namespace Corvane::Types::Session
