#pragma once
// Brisko's names and addresses, as the program shows them.

namespace product {

inline constexpr const char* ProductName = "Brisko";
inline constexpr const char* Version = "1.1";
inline constexpr const char* ProductTitle = "Brisko 1.1";
inline constexpr const char* MakerName = "Tarvane Computing";
inline constexpr const char* HomePage = "https://www.tarvane.example/brisko/";
inline constexpr const char* SupportMail = "support@tarvane.example";

} // namespace product
