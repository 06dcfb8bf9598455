#pragma once
// The chase camera of each view: a third-person camera kBehind behind its teapot at height kHeight,
// level with a point kHeight above the teapot, looking along its heading; a perspective of
// kFieldOfView degrees vertically with the aspect of the whole window, not the view's, and planes at
// kNear and kFar.
namespace chase {

constexpr double kFieldOfView = 45;
constexpr double kNear = 0.1;
constexpr double kFar = 10;
constexpr double kHeight = 0.1;
constexpr long double kBehind = 0.4L;

}  // namespace chase
