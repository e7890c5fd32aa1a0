/*
 * Bundles the values of one registration into public fields that any holder can read or change,
 * with no check of its own, so differing passwords are held as given.
 */
#pragma once

#include "types/Session/CaptchaDataModel.h"

#include <QString>

#include <memory>

namespace Corvane::ViewModel {
class CorvaneViewModel;
}

namespace Corvane::ViewModel::Playback {

// What the registration form hands over: a plain record, no notices.
class RegisterPageInputModel {
public:
    RegisterPageInputModel(QString username, QString email, QString password, QString passwordRepeat,
                           std::shared_ptr<Types::Session::CaptchaDataModel> captcha, QString captchaSolution,
                           bool tosAccepted, CorvaneViewModel* coreViewModel);

    QString Username;
    QString Email;
    QString Password;
    QString PasswordRepeat;
    // Shared with whoever passed it in, and null if that was null.
    std::shared_ptr<Types::Session::CaptchaDataModel> Captcha;
    QString Captcha_solution;
    bool TOSAccepted = false;
    // Not owned; it must outlive each use through this record.
    CorvaneViewModel* CoreViewModel = nullptr;
};

} // namespace Corvane::ViewModel::Playback
