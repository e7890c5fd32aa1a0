#pragma once

namespace Corvane::Common::Skins {

// The platform theme that a skin asks for.
enum class ApplicationTheme { Light, Dark };

} // namespace Corvane::Common::Skins
