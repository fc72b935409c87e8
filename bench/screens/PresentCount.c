// Counts the frames a program presents, for the screen benchmark: loaded with
// LD_PRELOAD, it passes every SDL_RenderPresent on to SDL and adds one to a
// counter kept in the file named by KORV_PRESENT_COUNT (eight bytes, read by
// the benchmark script while the program runs).
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

typedef struct SDL_Renderer SDL_Renderer;
typedef void (*TPresent)(SDL_Renderer*);

static volatile uint64_t* gCounter;
static int gTried;

static void OpenCounter(void) {
    gTried = 1;
    const char* path = getenv("KORV_PRESENT_COUNT");
    if (!path) {
        return;
    }
    int fd = open(path, O_RDWR | O_CREAT, 0600);
    if (fd < 0) {
        return;
    }
    if (ftruncate(fd, sizeof(uint64_t)) == 0) {
        void* map = mmap(NULL, sizeof(uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (map != MAP_FAILED) {
            gCounter = (volatile uint64_t*)map;
        }
    }
    close(fd);
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
    static TPresent next;
    if (!next) {
        next = (TPresent)dlsym(RTLD_NEXT, "SDL_RenderPresent");
    }
    if (!gTried) {
        OpenCounter();
    }
    if (gCounter) {
        __atomic_add_fetch(gCounter, 1, __ATOMIC_RELAXED);
    }
    if (next) {
        next(renderer);
    }
}
