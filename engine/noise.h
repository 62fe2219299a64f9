#pragma once
namespace Engine {
// 2-D Perlin noise in about [0, 1], smooth, repeating every 256 units; the same for the same inputs.
float PerlinNoise(float x, float y);
}  // namespace Engine
