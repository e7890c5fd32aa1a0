#pragma once

#include "viewmodel/ports/DialogService.h"

#include <QList>
#include <QStringList>

namespace Corvane::Tests {

// Dialogs that record what they showed ("ShowMessage Delete cut song | Delete 'a'? |
// Cancel,Delete", "AskText Sign in | Password | password") and answer from the script in
// order: the button index (-1, closed, once the list is used up) and the text entered (a null
// text, cancelled, once used up). Answers come at once, without a dialog loop.
class ScriptedDialogService final : public ViewModel::Ports::DialogService {
public:
    QStringList calls;
    QList<int> buttonAnswers;
    QStringList textAnswers;

    QCoro::Task<int> ShowMessage(QString title, QString text, QStringList buttons) override
    {
        calls << QStringLiteral("ShowMessage ") + title + QStringLiteral(" | ") + text + QStringLiteral(" | ")
                + buttons.join(u',');
        co_return buttonAnswers.isEmpty() ? -1 : buttonAnswers.takeFirst();
    }
    QCoro::Task<QString> AskText(QString title, QString text, bool password) override
    {
        calls << QStringLiteral("AskText ") + title + QStringLiteral(" | ") + text + QStringLiteral(" | ")
                + (password ? QStringLiteral("password") : QStringLiteral("text"));
        co_return textAnswers.isEmpty() ? QString() : textAnswers.takeFirst();
    }
};

} // namespace Corvane::Tests
