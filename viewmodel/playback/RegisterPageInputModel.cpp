/*
 * Moves the form's values into the record unchanged; the two passwords are not compared and the
 * captcha is not tested for null.
 */
#include "viewmodel/playback/RegisterPageInputModel.h"

#include <utility>

namespace Corvane::ViewModel::Playback {

// Strings and captcha come by value and are moved on, so a caller that passes temporaries causes
// no copy of the text.
RegisterPageInputModel::RegisterPageInputModel(QString username, QString email, QString password,
                                               QString passwordRepeat,
                                               std::shared_ptr<Types::Session::CaptchaDataModel> captcha,
                                               QString captchaSolution, bool tosAccepted,
                                               CorvaneViewModel* coreViewModel)
    : Username(std::move(username)), Email(std::move(email)), Password(std::move(password)),
      PasswordRepeat(std::move(passwordRepeat)), Captcha(std::move(captcha)), Captcha_solution(std::move(captchaSolution)),
      TOSAccepted(tosAccepted), CoreViewModel(coreViewModel)
{
}

} // namespace Corvane::ViewModel::Playback
