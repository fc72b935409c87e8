// The plain SDL program the screen benchmark sets beside the game: a window
// over the whole display on the renderer SDL_RENDER_DRIVER names, showing one
// picture (a screenshot of the game) scaled over it, cleared, copied and
// presented at the rate asked for, until the time is up.
//   korv_plain_frame <picture> <frames a second> <seconds>
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>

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
    SDL_Window* window = SDL_CreateWindow("plain", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          800, 600,
                                          SDL_WINDOW_SHOWN | SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    SDL_Surface* picture = renderer ? IMG_Load(argv[1]) : nullptr;
    SDL_Texture* texture = picture ? SDL_CreateTextureFromSurface(renderer, picture) : nullptr;
    if (!texture) {
        std::fprintf(stderr, "plain frame: %s\n", SDL_GetError());
        return 1;
    }
    SDL_FreeSurface(picture);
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
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
