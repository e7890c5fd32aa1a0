#pragma once

#include "viewmodel/ports/FrameHost.h"

#include <QList>
#include <QStringList>
#include <QVariant>

namespace Corvane::Tests {

// A frame that records every call ("Navigate RadioPage", "ClosePane") and answers from its
// script: navigations take their answers in order (true once the list is used up), the page
// name and the overlay mode are plain fields.
class ScriptedFrameHost final : public ViewModel::Ports::FrameHost {
public:
    QStringList calls;
    QList<QVariant> parameters;
    QList<bool> navigateAnswers;
    QString currentPageName;
    bool paneOverlay = false;

    bool Navigate(const QString& pageName, const QVariant& parameter) override
    {
        calls << QStringLiteral("Navigate ") + pageName;
        parameters << parameter;
        return navigateAnswers.isEmpty() ? true : navigateAnswers.takeFirst();
    }
    QString CurrentPageName() const override { return currentPageName; }
    bool IsPaneOverlay() const override { return paneOverlay; }
    void ClosePane() override { calls << QStringLiteral("ClosePane"); }
};

} // namespace Corvane::Tests
