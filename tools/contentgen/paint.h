// Procedural painting primitives shared by every texture: noise, shapes as distance fields, glows, bevels, blur.
#pragma once

#include <functional>

#include "contentgen/image.h"
#include "contentgen/rng.h"

namespace contentgen {

float Clamp01(float v);
float Smooth(float e0, float e1, float v);  // smoothstep
// Value noise in 0..1, smooth, periodic over `period` cells when period > 0 (so tiles wrap).
float Noise(float x, float y, uint32_t seed, int period = 0);
// Sum of octaves, normalised to 0..1.
float Fbm(float x, float y, uint32_t seed, int octaves, int period = 0);

// Signed distances (negative inside), in pixels.
float RoundRectDistance(float px, float py, float cx, float cy, float halfW, float halfH, float radius);
float CircleDistance(float px, float py, float cx, float cy, float radius);
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by);

// Coverage of a shape edge one pixel wide, for antialiasing.
inline float Coverage(float distance) { return Clamp01(0.5f - distance); }

// Fills the whole image with a vertical gradient (top to bottom), alpha 1.
void VerticalGradient(Image& img, Rgb top, Rgb bottom);
// Adds a soft round glow: intensity at the centre, falling off as exp(-(d/radius)^2).
void AddGlow(Image& img, float cx, float cy, float radius, Rgb colour, float intensity);
// Sets alpha from the brightness of an additive picture, for sheets that are also alpha blended.
void AlphaFromLuminance(Image& img, float gain);
// Separable box blur of every channel, repeated for a near-gaussian result.
void Blur(Image& img, int radius, int passes);
// Scatters small stars (additive) with a seeded generator.
void AddStars(Image& img, Rng& rng, int count, Rgb tint, float maxSize);

// A bevelled plate: inside the shape (distance < 0) the colour is base with a highlight towards the top-left
// and a shade towards the bottom-right over `bevel` pixels of the rim, plus a glossy top sheen.
// `area` limits the work to the pixels the shape can touch (x0, y0, x1, y1; all zero: the whole image).
struct Area {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
void BevelShape(Image& img, const std::function<float(float, float)>& distance, Rgb base, float bevel,
                float gloss, Area area = {});

// Fills the image from a smooth field computed at a quarter of the pixels and interpolated: for nebulae and
// other slowly varying grounds, where full resolution only costs time. f gets u, v in 0..1.
void SmoothField(Image& img, const std::function<Rgb(float, float)>& f);

}  // namespace contentgen
