// The picture every room draws into: a fixed 640 x 480 screen whose bottom 30
// rows are the ground where the snow settles and the characters walk.
#pragma once
#include <cstdint>

inline constexpr int32_t kScreenWidth = 640;
inline constexpr int32_t kScreenHeight = 480;
inline constexpr int32_t kGroundTop = 450;  // first screen row of the ground
inline constexpr int32_t kGroundRows = kScreenHeight - kGroundTop;
