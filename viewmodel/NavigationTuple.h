#pragma once

#include "types/Base/BroadcastAnswer.h"

#include <QMetaType>
#include <QObject>
#include <QString>

#include <memory>

namespace Corvane::ViewModel {

class CorvaneViewModel;

// What a navigation hands to the page it opens: the central view model, the server's answer
// (none for pages that load their own) and the page kind ("Play", "Episode", "Radio",
// "Podcast", or empty).
struct NavigationTuple {
    Q_GADGET
    Q_PROPERTY(QString pageKind MEMBER pageKind)

public:
    CorvaneViewModel* viewModel = nullptr;
    std::shared_ptr<Types::Base::BroadcastAnswer> answer;
    QString pageKind;
};

} // namespace Corvane::ViewModel

Q_DECLARE_METATYPE(Corvane::ViewModel::NavigationTuple)
