/*
 * Binds two JSON names to the members they stand for; the table is a function-local static, built
 * on the first call and shared by reference with every later one.
 */
#include "viewmodel/settings/LanguageModel.h"

namespace Corvane::ViewModel::Settings {

const Types::Json::Contract<LanguageModel>& LanguageModel::contract()
{
    using T = LanguageModel;
    using C = Types::Json::Contract<T>;
    static const C contract = C("LanguageModel", "Corvane.ViewModel.Settings")
                                  .members({
                                      C::text("iso6391", &T::iso6391),
                                      C::text("name", &T::name),
                                  });
    return contract;
}

} // namespace Corvane::ViewModel::Settings
