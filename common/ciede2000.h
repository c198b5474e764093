// The CIEDE2000 colour difference (CIE 142-2001; Sharma, Wu and Dalal's
// notes on it), by which the depths pick the colour a terminal shows
// nearest to one it cannot. constexpr, for the palette's tables.
#ifndef COLORS_CIEDE2000_H
#define COLORS_CIEDE2000_H

#include "common/color_space.h"
#include "common/plain_math.h"

namespace colors {

// The angles by which the hue weight's terms are turned.
inline constexpr plain_math::sine_cosine ciede2000_offsets[3] = {
    plain_math::sin_cos_degrees(30), plain_math::sin_cos_degrees(-6),
    plain_math::sin_cos_degrees(63)};

constexpr double ciede2000(const lab &x, const lab &y) {
  using namespace plain_math;
  const auto seventh = [](double v) {
    const double v2 = v * v;
    return v2 * v2 * v2 * v;
  };
  constexpr double twenty_five_7 = 6103515625.0;  // 25^7
  const double c_mean = (square_root(x.a * x.a + x.b * x.b) + square_root(y.a * y.a + y.b * y.b)) / 2;
  const double g = 0.5 * (1 - square_root(seventh(c_mean) / (seventh(c_mean) + twenty_five_7)));
  const double a1 = (1 + g) * x.a, a2 = (1 + g) * y.a;
  const double c1 = square_root(a1 * a1 + x.b * x.b), c2 = square_root(a2 * a2 + y.b * y.b);
  const double h1 = angle_degrees(x.b, a1), h2 = angle_degrees(y.b, a2);
  const double dl = y.l - x.l, dc = c2 - c1;
  double dh = 0;
  if (c1 * c2 != 0) {
    dh = h2 - h1;
    if (dh > 180)
      dh -= 360;
    else if (dh < -180)
      dh += 360;
  }
  const double dh_big = 2 * square_root(c1 * c2) * sin_cos_degrees(dh / 2).sin;
  const double l_mean = (x.l + y.l) / 2, c_mean2 = (c1 + c2) / 2;
  double h_mean = h1 + h2;
  if (c1 * c2 != 0) {
    const double gap = h1 > h2 ? h1 - h2 : h2 - h1;
    h_mean = gap <= 180 ? (h1 + h2) / 2 : h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
  }
  // cos(n h - offset) from cos h and sin h, with each offset's own.
  const sine_cosine one = sin_cos_degrees(h_mean);
  const double cos2 = 2 * one.cos * one.cos - 1, sin2 = 2 * one.sin * one.cos;
  const double cos3 = cos2 * one.cos - sin2 * one.sin, sin3 = sin2 * one.cos + cos2 * one.sin;
  const double cos4 = 2 * cos2 * cos2 - 1, sin4 = 2 * sin2 * cos2;
  constexpr sine_cosine off30 = ciede2000_offsets[0], off6 = ciede2000_offsets[1],
                        off63 = ciede2000_offsets[2];
  const double t = 1 - 0.17 * (one.cos * off30.cos + one.sin * off30.sin) + 0.24 * cos2 +
                   0.32 * (cos3 * off6.cos + sin3 * off6.sin) -
                   0.20 * (cos4 * off63.cos + sin4 * off63.sin);
  const double step = (h_mean - 275) / 25;
  const double d_theta = 30 * exp_of_negative(-step * step);
  const double rc = 2 * square_root(seventh(c_mean2) / (seventh(c_mean2) + twenty_five_7));
  const double l50 = (l_mean - 50) * (l_mean - 50);
  const double sl = 1 + 0.015 * l50 / square_root(20 + l50);
  const double sc = 1 + 0.045 * c_mean2;
  const double sh = 1 + 0.015 * c_mean2 * t;
  const double rt = -sin_cos_degrees(2 * d_theta).sin * rc;
  const double tl = dl / sl, tc = dc / sc, th = dh_big / sh;
  return square_root(tl * tl + tc * tc + th * th + rt * tc * th);
}

}  // namespace colors

#endif
