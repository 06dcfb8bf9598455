/*
 * Asks fontconfig for the file that best matches a generic sans-serif and opens it with SDL_ttf on
 * first use. An empty path stands for any failed lookup.
 */
#include "platform/forms/dialog_font.h"

#include <fontconfig/fontconfig.h>

#include <string>

#include "platform/process/console.h"

namespace platform::detail {

namespace {

constexpr int kPixelSize = 13;

std::string sansFontFile() {
    std::string file;
    if (!FcInit()) return file;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
    if (!pattern) return file;
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* path = nullptr;
        // The path points into the match, so it is copied before the pattern is destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
            file = reinterpret_cast<const char*>(path);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return file;
}

}  // namespace

TTF_Font* dialogFont() {
    // The initialiser runs once and its result is kept even when null, so a failure is not retried
    // or reported again.
    static TTF_Font* font = [] () -> TTF_Font* {
        if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
        std::string file = sansFontFile();
        TTF_Font* opened = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), kPixelSize);
        if (!opened) printLine("no sans-serif font found for message boxes");
        return opened;
    }();
    return font;
}

}  // namespace platform::detail
