// The few functions of real numbers that colour differences need, written
// for the ranges they meet there, so that the programs load no maths
// library. Every one is constexpr, for the tables the compiler works out,
// and quick enough for the colours a database gives at run time.
#ifndef COLORS_PLAIN_MATH_H
#define COLORS_PLAIN_MATH_H

namespace colors {
namespace plain_math {

inline constexpr double pi = 3.14159265358979323846;

// The square root of x >= 0: scaled by powers of four into [1, 4), then
// Newton's method from a line through the ends of that range.
constexpr double square_root(double x) {
  if (x <= 0)
    return 0;
  double scale = 1;
  while (x >= 64) {
    x *= 1.0 / 64;
    scale *= 8;
  }
  while (x >= 4) {
    x *= 0.25;
    scale *= 2;
  }
  while (x < 1) {
    x *= 4;
    scale *= 0.5;
  }
  double y = (x + 2) * (1.0 / 3);
  for (int i = 0; i < 4; ++i)
    y = 0.5 * (y + x / y);
  return y * scale;
}

// The cube root of x > 0, by Newton's method, for the lightness of a colour
// (x within a few powers of ten of 1).
constexpr double cube_root(double x) {
  if (x <= 0)
    return 0;
  double scale = 1;
  while (x >= 8) {
    x /= 8;
    scale *= 2;
  }
  while (x < 1) {
    x *= 8;
    scale /= 2;
  }
  double y = (x + 4) / 5;
  for (int i = 0; i < 6; ++i)
    y = (2 * y + x / (y * y)) / 3;
  return y * scale;
}

// e^x for x <= 0 (the only exponent a colour difference takes): halved
// until small, summed, then squared back.
constexpr double exp_of_negative(double x) {
  if (x < -60)
    return 0;
  int halvings = 0;
  while (x < -0.5) {
    x *= 0.5;
    ++halvings;
  }
  // Horner's form of the series to x^12 / 12!, for |x| <= 1/2.
  double sum = 1;
  for (int k = 12; k >= 1; --k)
    sum = 1 + sum * x / k;
  while (halvings-- > 0)
    sum *= sum;
  return sum;
}

struct sine_cosine {
  double sin, cos;
};

// sin and cos of an angle in degrees: quarter turns taken off, then their
// series on an eighth of the circle in Horner's form.
constexpr sine_cosine sin_cos_degrees(double degrees) {
  int quarter = 0;
  while (degrees > 45) {
    degrees -= 90;
    ++quarter;
  }
  while (degrees < -45) {
    degrees += 90;
    --quarter;
  }
  const double x = degrees * (pi / 180);
  const double x2 = x * x;
  double s = 1, c = 1;
  for (int k = 17; k >= 3; k -= 2)
    s = 1 - s * x2 / (k * (k - 1));
  for (int k = 16; k >= 2; k -= 2)
    c = 1 - c * x2 / (k * (k - 1));
  s *= x;
  switch ((quarter % 4 + 4) % 4) {
  case 0: return {s, c};
  case 1: return {c, -s};
  case 2: return {-s, -c};
  default: return {-c, s};
  }
}

// The angle of (x, y) in degrees, 0 to 360; 0 for the origin.
constexpr double angle_degrees(double y, double x) {
  if (x == 0 && y == 0)
    return 0;
  const double ax = x < 0 ? -x : x;
  const double ay = y < 0 ? -y : y;
  const bool steep = ay > ax;
  double t = steep ? ax / ay : ay / ax;  // 0 to 1
  // Two halvings of the angle bring t under tan(pi / 16), where the
  // series is short.
  t = t / (1 + square_root(1 + t * t));
  t = t / (1 + square_root(1 + t * t));
  double sum = 0, power = t;
  const double t2 = t * t;
  for (int k = 0; k < 9; ++k) {
    sum += (k % 2 == 0 ? power : -power) / (2 * k + 1);
    power *= t2;
  }
  double a = 4 * sum * 180 / pi;  // 0 to 45 degrees
  if (steep)
    a = 90 - a;
  if (x < 0)
    a = 180 - a;
  if (y < 0)
    a = 360 - a;
  return a >= 360 ? a - 360 : a;
}

}  // namespace plain_math
}  // namespace colors

#endif
