// make_textures: writes the game's two textures, wall.bmp (floor tile) and
// tea.bmp (teapot skin), into the folder given on the command line.
// Everything is computed from fixed seeds, so the output is byte-identical on
// every run and on every machine with IEEE floats.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <numbers>
#include <system_error>
#include <utility>
#include <vector>

namespace {

using Rgb = std::array<float, 3>;  // 0..255 per channel

struct Image {
    int width;
    int height;
    std::vector<std::uint8_t> bgr;  // bottom row first, blue-green-red

    Image(int w, int h) : width(w), height(h), bgr(static_cast<std::size_t>(w) * h * 3) {}

    // y counts from the bottom row, which is also texture coordinate t = 0.
    void set(int x, int y, const Rgb& c) {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
        for (int k = 0; k < 3; ++k) {
            const float v = std::clamp(c[k], 0.0f, 255.0f);
            bgr[i + 2 - k] = static_cast<std::uint8_t>(std::lround(v));
        }
    }
};

void put_u16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xff));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
}

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put_u16(out, v & 0xffff);
    put_u16(out, v >> 16);
}

// Uncompressed 24-bit BMP, positive height (bottom-up), no colour table.
// Widths are multiples of 4, so rows carry no padding.
bool write_bmp(const std::filesystem::path& path, const Image& img) {
    const auto image_size = static_cast<std::uint32_t>(img.bgr.size());
    std::vector<std::uint8_t> out;
    out.reserve(54 + image_size);
    out.push_back('B');
    out.push_back('M');
    put_u32(out, 54 + image_size);  // file size
    put_u32(out, 0);                // reserved
    put_u32(out, 54);               // pixel data offset
    put_u32(out, 40);               // BITMAPINFOHEADER size
    put_u32(out, static_cast<std::uint32_t>(img.width));
    put_u32(out, static_cast<std::uint32_t>(img.height));
    put_u16(out, 1);   // planes
    put_u16(out, 24);  // bits per pixel
    put_u32(out, 0);   // no compression
    put_u32(out, image_size);
    put_u32(out, 2835);  // 72 dpi horizontally
    put_u32(out, 2835);  // and vertically
    put_u32(out, 0);     // colours used
    put_u32(out, 0);     // important colours
    out.insert(out.end(), img.bgr.begin(), img.bgr.end());

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(file);
}

// Integer hash of a lattice point; the source of all "randomness".
std::uint32_t hash3(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    std::uint32_t h = seed * 0x9e3779b9u;
    h ^= x * 0x85ebca6bu;
    h = (h ^ (h >> 15)) * 0x2c1b3c6du;
    h ^= y * 0xc2b2ae35u;
    h = (h ^ (h >> 13)) * 0x297a2d39u;
    return h ^ (h >> 16);
}

float hash01(int x, int y, std::uint32_t seed) {
    return static_cast<float>(hash3(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), seed) >> 8) /
           16777216.0f;
}

float smooth(float t) { return t * t * (3.0f - 2.0f * t); }

// Value noise in [0,1] on a lattice of `cells` cells across `size` pixels.
// Lattice indices wrap modulo `cells`, so the noise tiles over `size`.
float tiled_noise(float x, float y, int size, int cells, std::uint32_t seed) {
    const float fx = x * static_cast<float>(cells) / static_cast<float>(size);
    const float fy = y * static_cast<float>(cells) / static_cast<float>(size);
    const int ix = static_cast<int>(std::floor(fx));
    const int iy = static_cast<int>(std::floor(fy));
    const float tx = smooth(fx - static_cast<float>(ix));
    const float ty = smooth(fy - static_cast<float>(iy));
    auto at = [&](int i, int j) {
        return hash01(((i % cells) + cells) % cells, ((j % cells) + cells) % cells, seed);
    };
    const float a = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * tx;
    const float b = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * tx;
    return a + (b - a) * ty;
}

// Sum of octaves, each still tiling over `size`; result roughly in [0,1].
float tiled_fbm(float x, float y, int size, int cells, int octaves, std::uint32_t seed) {
    float sum = 0.0f;
    float amp = 0.5f;
    float norm = 0.0f;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * tiled_noise(x, y, size, cells << o, seed + static_cast<std::uint32_t>(o) * 101u);
        norm += amp;
        amp *= 0.5f;
    }
    return sum / norm;
}

Rgb mix(const Rgb& a, const Rgb& b, float t) {
    return {a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t};
}

Rgb scale(const Rgb& c, float f) { return {c[0] * f, c[1] * f, c[2] * f}; }

// 1 inside [lo, hi], 0 outside, with a soft edge `soft` wide.
float band(float v, float lo, float hi, float soft) {
    const float a = std::clamp((v - lo) / soft + 0.5f, 0.0f, 1.0f);
    const float b = std::clamp((hi - v) / soft + 0.5f, 0.0f, 1.0f);
    return std::min(a, b);
}

// ---------------------------------------------------------------------------
// Floor: a 2 x 2 grid of warm sandstone slabs with dark grout. Grout sits on
// the slab borders at x, y = 0 and 128 (mod 256) and every noise term wraps,
// so the image tiles seamlessly. Contrast is kept moderate so the far floor,
// seen through small mipmap levels, settles into an even warm tone.
Image make_wall() {
    constexpr int size = 256;
    constexpr int slab = size / 2;
    constexpr float grout_half = 3.0f;
    const Rgb stone{180.0f, 140.0f, 100.0f};
    const Rgb grout{92.0f, 74.0f, 60.0f};

    Image img(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float u = static_cast<float>(x) + 0.5f;
            const float v = static_cast<float>(y) + 0.5f;
            const float lx = std::fmod(u, static_cast<float>(slab));
            const float ly = std::fmod(v, static_cast<float>(slab));
            const float dx = std::min(lx, slab - lx);
            const float dy = std::min(ly, slab - ly);
            // Wobble the grout edge a little so it does not look ruled.
            const float wobble = (tiled_noise(u, v, size, 32, 7) - 0.5f) * 1.6f;
            const float edge = std::min(dx, dy) + wobble;

            // Per-slab tone: each slab has its own brightness and a slight hue lean.
            const int sx = static_cast<int>(u) / slab;
            const int sy = static_cast<int>(v) / slab;
            const float tone = 0.88f + 0.22f * hash01(sx, sy, 11);
            const float warm = (hash01(sx, sy, 12) - 0.5f) * 18.0f;
            Rgb c = scale(stone, tone);
            c[0] += warm;
            c[2] -= warm;

            // Cloudy grain plus fine speckle.
            const float cloud = tiled_fbm(u, v, size, 4, 5, 21) - 0.5f;
            const float speck = hash01(x, y, 22) - 0.5f;
            c = scale(c, 1.0f + 0.24f * cloud + 0.07f * speck);

            // Faint sedimentary veins, running a different way in each slab.
            // The grout covers slab borders, so they need not line up.
            const float angle = hash01(sx, sy, 13) * std::numbers::pi_v<float>;
            const float across = u * std::cos(angle) + v * std::sin(angle);
            const float bend = 4.0f * tiled_fbm(u, v, size, 8, 2, 23);
            const float vein = std::pow(std::abs(std::sin(across / 11.0f + bend)), 16.0f);
            c = scale(c, 1.0f - 0.05f * vein);

            // Bevelled rims: light catches the low-x / low-y rims, the far rims sit in shade.
            const float rim = 1.0f - std::clamp((edge - grout_half) / 6.0f, 0.0f, 1.0f);
            const bool lit = (dx < dy) ? (lx < slab / 2) : (ly < slab / 2);
            c = scale(c, 1.0f + rim * (lit ? 0.08f : -0.12f));

            const Rgb g = scale(grout, 1.0f + 0.25f * (tiled_fbm(u, v, size, 16, 2, 31) - 0.5f) + 0.08f * speck);
            const float in_grout = std::clamp(grout_half - edge + 0.5f, 0.0f, 1.0f);
            img.set(x, y, mix(c, g, in_grout));
        }
    }
    return img;
}

// ---------------------------------------------------------------------------
// Teapot skin: cream porcelain with cobalt decoration. The two halves differ
// so the model's orientation is readable: the left half (small s) has a broad
// band at the bottom and a row of rosettes, the right half has diagonal
// stripes and its broad band at the top. A thin cobalt line splits them.

constexpr Rgb cream{238.0f, 227.0f, 202.0f};
constexpr Rgb cobalt{34.0f, 62.0f, 166.0f};
constexpr Rgb sky{112.0f, 150.0f, 214.0f};
constexpr Rgb ochre{204.0f, 150.0f, 62.0f};

// Paints a six-petalled flower centred at (cx, cy), radius r, over `base`.
Rgb rosette(float s, float t, float cx, float cy, float r, Rgb base, float soft) {
    const float dx = s - cx;
    const float dy = t - cy;
    const float d = std::sqrt(dx * dx + dy * dy);
    const float a = std::atan2(dy, dx);
    const float petal = r * (0.62f + 0.38f * std::abs(std::cos(3.0f * a)));
    base = mix(base, cobalt, band(d, -1.0f, petal, soft));
    base = mix(base, sky, band(d, r * 0.24f, r * 0.36f, soft));
    base = mix(base, ochre, band(d, -1.0f, r * 0.14f, soft));
    return base;
}

Rgb tea_pattern(float s, float t, float soft) {
    Rgb c = cream;
    if (s < 0.5f) {
        c = mix(c, cobalt, band(t, 0.06f, 0.20f, soft));
        c = mix(c, cobalt, band(t, 0.245f, 0.265f, soft));
        c = mix(c, sky, band(t, 0.80f, 0.815f, soft));
        c = mix(c, sky, band(t, 0.86f, 0.91f, soft));
        // Two rosettes (at s = 0.125 and 0.375) with small dots above and below
        // the gaps between them.
        const float cell = 0.125f;
        const float rx = (std::floor(s / (2.0f * cell)) * 2.0f + 1.0f) * cell;
        c = rosette(s, t, rx, 0.54f, 0.095f, c, soft);
        const float cx = (std::floor(s / cell) + 0.5f) * cell;
        for (const float dy : {0.40f, 0.68f}) {
            const float dd = std::hypot(s - cx, t - dy);
            c = mix(c, cobalt, band(dd, -1.0f, 0.018f, soft));
        }
    } else {
        c = mix(c, cobalt, band(t, 0.08f, 0.095f, soft));
        c = mix(c, ochre, band(t, 0.13f, 0.14f, soft));
        c = mix(c, cobalt, band(t, 0.175f, 0.19f, soft));
        c = mix(c, cobalt, band(t, 0.80f, 0.95f, soft));
        c = mix(c, ochre, band(t, 0.855f, 0.895f, soft));
        // Diagonal stripes, alternating cobalt and sky, between two rules.
        if (t > 0.30f && t < 0.74f) {
            const float p = std::fmod(s + t + 4.0f, 0.10f) / 0.10f;
            const float stripe = band(p, 0.0f, 0.34f, soft * 10.0f);
            const float stripe2 = band(p, 0.5f, 0.62f, soft * 10.0f);
            const float inside = band(t, 0.32f, 0.72f, soft);
            c = mix(c, cobalt, stripe * inside);
            c = mix(c, sky, stripe2 * inside);
        }
        c = mix(c, cobalt, band(t, 0.29f, 0.305f, soft));
        c = mix(c, cobalt, band(t, 0.735f, 0.75f, soft));
    }
    c = mix(c, cobalt, band(s, 0.49f, 0.51f, soft));
    return c;
}

Image make_tea() {
    constexpr int size = 256;
    constexpr int sub = 4;  // 4 x 4 supersampling for smooth pattern edges
    const float soft = 1.0f / static_cast<float>(size * sub);

    Image img(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Rgb acc{0.0f, 0.0f, 0.0f};
            for (int j = 0; j < sub; ++j) {
                for (int i = 0; i < sub; ++i) {
                    const float s = (static_cast<float>(x) + (static_cast<float>(i) + 0.5f) / sub) / size;
                    const float t = (static_cast<float>(y) + (static_cast<float>(j) + 0.5f) / sub) / size;
                    const Rgb c = tea_pattern(s, t, soft);
                    for (int k = 0; k < 3; ++k) acc[k] += c[k];
                }
            }
            Rgb c = scale(acc, 1.0f / (sub * sub));
            // Glaze: faint cloudiness and pinholes, so flat areas are not flat.
            const float fx = static_cast<float>(x);
            const float fy = static_cast<float>(y);
            const float cloud = tiled_fbm(fx, fy, size, 4, 3, 41) - 0.5f;
            const float speck = hash01(x, y, 42) - 0.5f;
            c = scale(c, 1.0f + 0.05f * cloud + 0.025f * speck);
            img.set(x, y, c);
        }
    }
    return img;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << (argc > 0 ? argv[0] : "make_textures") << " <output-folder>\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::cerr << "make_textures: cannot create " << dir << ": " << ec.message() << "\n";
        return 1;
    }
    const std::pair<const char*, Image> outputs[] = {{"wall.bmp", make_wall()}, {"tea.bmp", make_tea()}};
    for (const auto& [name, image] : outputs) {
        if (!write_bmp(dir / name, image)) {
            std::cerr << "make_textures: cannot write " << (dir / name) << "\n";
            return 1;
        }
    }
    return 0;
}
