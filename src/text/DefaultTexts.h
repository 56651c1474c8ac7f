// The built-in English texts of the string table, as (number, text) pairs.
#pragma once
#include <span>
#include <string_view>
namespace quorvel {
struct DefaultText {
    int number;
    std::u16string_view text;
};
[[nodiscard]] std::span<const DefaultText> defaultTexts();
}  // namespace quorvel
