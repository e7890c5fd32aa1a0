#pragma once

#include "viewmodel/settings/LanguageModel.h"

#include <QList>
#include <QString>

#include <memory>

namespace Corvane::ViewModel::Settings {

// The podcast languages the app offers, read once from "qrc:/Strings/Languages.json", and the
// way between a language's code and the name the settings page shows. A file that cannot be
// read leaves only the off entry and English (logged once). UI thread only.
class PodcastLanguageHelper {
public:
    using Languages = QList<std::shared_ptr<LanguageModel>>;

    static const Languages& GetLanguages();
    // The off text for the empty code; English for a code not offered.
    static QString GetNameFromCode(const QString& code);
    // The empty code for the off text; "en" for a name not offered.
    static QString GetCodeFromName(const QString& name);
    static QString OffText();

    // The list of that JSON text; English alone (logged) when the text does not read or lists
    // nothing.
    static Languages ReadLanguages(const QString& jsonText);

private:
    static Languages ReadLanguageFile();
};

} // namespace Corvane::ViewModel::Settings
