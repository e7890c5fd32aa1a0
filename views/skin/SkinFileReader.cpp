/*
 * Walks the XML as a stream and collects colours by key, without building a document tree.
 * Unusable entries are passed over, while a fault in the XML ends the loop with the colours found
 * so far.
 */
#include "views/skin/SkinFileReader.h"

#include "platform/core/DiagnosticLog.h"

#include <QXmlStreamReader>

namespace Corvane::Views {

QHash<QString, QColor> SkinFileReader::readColors(const QByteArray& xml)
{
    QHash<QString, QColor> colors;
    QXmlStreamReader reader(xml);
    // The files use the "x:" prefix without declaring it.
    reader.setNamespaceProcessing(false);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = reader.qualifiedName();
        if (name != u"Color" && name != u"SolidColorBrush")
            continue;
        const QString key = reader.attributes().value(QStringLiteral("x:Key")).toString();
        QString value;
        if (name == u"SolidColorBrush")
            value = reader.attributes().value(QStringLiteral("Color")).toString();
        else
            value = reader.readElementText(QXmlStreamReader::SkipChildElements);
        // An element cut off by the fault is not taken.
        if (reader.hasError())
            break;
        // Trimmed because element text may carry line breaks and indentation. "#FF102030" gives
        // alpha 255, red 16, green 32, blue 48.
        const QColor color = QColor::fromString(value.trimmed());
        // A key that occurs twice keeps its later colour.
        if (!key.isEmpty() && color.isValid())
            colors.insert(key, color);
    }
    // Reached both by the break above and when readNext itself meets the fault.
    if (reader.hasError())
        Platform::diagnosticLog(QStringLiteral("Skin file not fully readable"), reader.errorString());
    return colors;
}

} // namespace Corvane::Views
