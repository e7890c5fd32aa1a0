/*
 * Loads the language list from a resource file on first use and converts between a code and the
 * text shown for it. A failed or empty read is answered with English alone, so the list has at
 * least one entry. The names in the list are keys, looked up at each conversion, so both
 * directions work with the text of the moment. An empty code and the off text stand for each
 * other.
 */
#include "viewmodel/settings/PodcastLanguageHelper.h"

#include "common/device/Localization.h"
#include "common/json/ObjectConverter.h"
#include "common/log/ImprovedLogger.h"
#include "platform/async/ExceptionText.h"

#include <QFile>

namespace Corvane::ViewModel::Settings {

using Common::Localization;
using Common::Logs::ImprovedLogger;
using Common::Logs::ImprovedLogMessage;

namespace {

const QString kLanguagesFile = QStringLiteral(":/Strings/Languages.json");
const QString kEnglishKey = QStringLiteral("langEnglish");

PodcastLanguageHelper::Languages englishOnly()
{
    auto english = std::make_shared<LanguageModel>();
    english->iso6391 = QStringLiteral("en");
    english->name = kEnglishKey;
    return {english};
}

} // namespace

const PodcastLanguageHelper::Languages& PodcastLanguageHelper::GetLanguages()
{
    // Read on the first use; the small resource file is read in place.
    static const Languages languageModels = ReadLanguageFile();
    return languageModels;
}

PodcastLanguageHelper::Languages PodcastLanguageHelper::ReadLanguageFile()
{
    QFile file(kLanguagesFile);
    if (!file.open(QIODevice::ReadOnly)) {
        ImprovedLogger::Instance().AddToLog(
            ImprovedLogMessage(QStringLiteral("PodcastLanguageHelper : the languages cannot be read"), file.errorString()));
        return englishOnly();
    }
    return ReadLanguages(QString::fromUtf8(file.readAll()));
}

PodcastLanguageHelper::Languages PodcastLanguageHelper::ReadLanguages(const QString& jsonText)
{
    try {
        Languages read = Common::ObjectConverter::DeserializeList<LanguageModel>(jsonText);
        // A null entry must not stay in the list, since the loops over it dereference each pointer
        // without a test. A list of nothing but nulls becomes empty here and falls back to
        // English.
        read.removeAll(nullptr);
        if (!read.isEmpty())
            return read;
        ImprovedLogger::Instance().AddToLog(
            ImprovedLogMessage(QStringLiteral("PodcastLanguageHelper : the languages cannot be read"),
                               QStringLiteral("no language listed")));
    } catch (...) {
        ImprovedLogger::Instance().AddToLog(
            ImprovedLogMessage(QStringLiteral("PodcastLanguageHelper : the languages cannot be read"),
                               Platform::exceptionText(std::current_exception())));
    }
    return englishOnly();
}

QString PodcastLanguageHelper::OffText()
{
    return Localization::GetString(QStringLiteral("settingsPage_podcastSecondaryLanguageOff"));
}

QString PodcastLanguageHelper::GetNameFromCode(const QString& code)
{
    // True for a null text too, which is what GetCodeFromName gives for the off text, so the off
    // choice survives the round trip.
    if (code.isEmpty())
        return OffText();
    for (const auto& language : GetLanguages()) {
        if (language->iso6391 == code)
            return Localization::GetString(language->name);
    }
    return Localization::GetString(kEnglishKey);
}

QString PodcastLanguageHelper::GetCodeFromName(const QString& name)
{
    if (name == OffText())
        return QString();
    for (const auto& language : GetLanguages()) {
        // Compares shown texts, not keys, so the name must come from the same interface language.
        // The first match wins if two entries share a text.
        if (Localization::GetString(language->name) == name)
            return language->iso6391;
    }
    return QStringLiteral("en");
}

} // namespace Corvane::ViewModel::Settings
