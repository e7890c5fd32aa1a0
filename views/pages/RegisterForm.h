#pragma once

#include "viewmodel/playback/RegisterPageInputModel.h"

#include <QMetaType>
#include <QVariant>

#include <memory>

namespace Corvane::Views {

// The registration form as it travels between the registration and the terms page; it
// carries the central view model as well.
using RegisterForm = std::shared_ptr<ViewModel::Playback::RegisterPageInputModel>;

// The form a navigation parameter holds, or none.
inline RegisterForm registerFormOf(const QVariant& parameter)
{
    return parameter.canConvert<RegisterForm>() ? parameter.value<RegisterForm>() : RegisterForm();
}

} // namespace Corvane::Views

Q_DECLARE_METATYPE(Corvane::Views::RegisterForm)
