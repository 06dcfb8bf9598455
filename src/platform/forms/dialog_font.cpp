/*
 * Asks fontconfig a single time for a sans-serif font file, then opens that file through SDL_ttf
 * at each new pixel size and remembers the outcome.
 */
#include "platform/forms/dialog_font.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <string>

#include "platform/process/console.h"

namespace platform::detail {

namespace {

std::string sansFontFile() {
    std::string file;
    if (!FcInit()) return file;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
    if (!pattern) return file;
    // FcFontMatch needs both substitutions made on the pattern first.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* path = nullptr;
        // The path belongs to the match, so it is copied before the match is destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
            file = reinterpret_cast<const char*>(path);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return file;
}

}  // namespace

TTF_Font* dialogFont(int pixels) {
    static const std::string file = TTF_WasInit() || TTF_Init() == 0 ? sansFontFile() : std::string();
    // A desktop keeps to one scale or a few: the fonts opened stay open.
    static std::map<int, TTF_Font*> opened;
    static bool said = false;
    auto [at, added] = opened.try_emplace(pixels, nullptr);
    // A failure is remembered too: if size 13 does not open, its null entry stays and later calls
    // for 13 do not try again.
    if (added && !file.empty()) at->second = TTF_OpenFont(file.c_str(), pixels);
    if (!at->second && !said) {
        said = true;
        printLine("no sans-serif font found for message boxes");
    }
    return at->second;
}

}  // namespace platform::detail
