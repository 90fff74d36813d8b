#pragma once
// The program's fixed identity and the values of its one window.
namespace wrenmoor::app_info {

inline constexpr const char* kProductName = "Wrenmoor";
inline constexpr const char* kVersion = WRENMOOR_VERSION;
// The reverse-domain identifier is platform::kAppIdentifier (platform/folders.h).

inline constexpr const char* kMainWindowLabel = "main";
inline constexpr int kWindowWidth = 1120;
inline constexpr int kWindowHeight = 720;
inline constexpr int kWindowMinWidth = 860;
inline constexpr int kWindowMinHeight = 580;

}  // namespace wrenmoor::app_info
