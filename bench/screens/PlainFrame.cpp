// The plain SDL program the screen benchmark sets beside the game: a window
// over the whole display on the renderer SDL_RENDER_DRIVER names, showing one
// picture (a screenshot of the game) at the rate asked for, until the time is
// up. It does the least any frame of the game must do, so that its figures
// are the floor the game is measured against:
// - on SDL's software renderer it presents the window's surface directly, as
//   the game does (framebuffer acceleration off); with it on, SDL would
//   rasterise every frame a second time through OpenGL;
// - at the design size it clears the window and copies the picture onto it;
//   at any other size the game draws its 1366x768 design space into a canvas
//   and stretches that over the window, so here a 1366x768 picture, in the
//   format the game's canvas takes, is stretched over the window each frame.
//   korv_plain_frame <picture> <frames a second> <seconds>
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kDesignWidth = 1366;
constexpr int kDesignHeight = 768;

bool SoftwareRendererAsked() {
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    return driver && SDL_strcasecmp(driver, "software") == 0;
}

// The picture at the design size, in the format the game's canvas takes on
// this renderer, copied without blending like the canvas.
SDL_Texture* DesignSizePicture(SDL_Renderer* renderer, SDL_Window* window, SDL_Texture* picture) {
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0 &&
        SDL_GetWindowPixelFormat(window) == SDL_PIXELFORMAT_RGB888) {
        format = SDL_PIXELFORMAT_RGB888;
    }
    SDL_Texture* canvas =
        SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, kDesignWidth, kDesignHeight);
    if (!canvas || SDL_SetRenderTarget(renderer, canvas) != 0) {
        return canvas;
    }
    SDL_RenderCopy(renderer, picture, nullptr, nullptr);
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_SetTextureBlendMode(canvas, SDL_BLENDMODE_NONE);
    return canvas;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <picture> <frames a second> <seconds>\n", argv[0]);
        return 2;
    }
    const double rate = std::atof(argv[2]);
    const double seconds = std::atof(argv[3]);
    if (rate <= 0.0 || seconds <= 0.0 || SDL_Init(SDL_INIT_VIDEO) != 0) {
        return 1;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "2");
    if (SoftwareRendererAsked()) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    SDL_Window* window =
        SDL_CreateWindow("plain", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 600,
                         SDL_WINDOW_SHOWN | SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    SDL_Surface* picture = renderer ? IMG_Load(argv[1]) : nullptr;
    SDL_Texture* texture = picture ? SDL_CreateTextureFromSurface(renderer, picture) : nullptr;
    if (!texture) {
        std::fprintf(stderr, "plain frame: %s\n", SDL_GetError());
        return 1;
    }
    SDL_FreeSurface(picture);
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    const bool designSize = width == kDesignWidth && height == kDesignHeight;
    if (!designSize) {
        SDL_Texture* canvas = DesignSizePicture(renderer, window, texture);
        if (!canvas) {
            std::fprintf(stderr, "plain frame: no canvas: %s\n", SDL_GetError());
            return 1;
        }
        SDL_DestroyTexture(texture);
        texture = canvas;
    }
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 start = SDL_GetPerformanceCounter();
    const double interval = 1.0 / rate;
    for (long frame = 0;; ++frame) {
        const double due = static_cast<double>(frame) * interval;
        double now = static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency;
        if (now >= seconds) {
            break;
        }
        if (now < due) {
            SDL_Delay(static_cast<Uint32>((due - now) * 1000.0));
        }
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        if (designSize) {
            SDL_RenderClear(renderer);
        }
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
