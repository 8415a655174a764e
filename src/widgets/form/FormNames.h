#pragma once
// Forms that a library opens without linking the library that holds them (a panel of the frame
// opening the message centre, a document opening the goods picker). Everything else reaches a form
// by its type (`Forms::show<T>()`). Tests check that each name here is registered.
#include <QLatin1StringView>

namespace FormName {
inline constexpr QLatin1StringView BeifenSg{"BeifenSg"};
inline constexpr QLatin1StringView Gsxxzx{"Gsxxzx"};
inline constexpr QLatin1StringView JJgxEdit{"JJgxEdit"};
inline constexpr QLatin1StringView linliao{"linliao"};
inline constexpr QLatin1StringView Scylxz{"Scylxz"};
inline constexpr QLatin1StringView SellGx{"SellGx"};
inline constexpr QLatin1StringView xianzehp{"xianzehp"};

inline constexpr QLatin1StringView all[] = {BeifenSg, Gsxxzx, JJgxEdit, linliao, Scylxz, SellGx, xianzehp};
}  // namespace FormName
