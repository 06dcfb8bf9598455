#include <SDL2/SDL_syswm.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <climits>
#include <cstring>

#include "platform/window_system/wayland/wayland.h"

namespace platform::detail::wayland {

namespace {

bool waylandOf(SDL_Window* window, wl_display*& display, wl_surface*& surface) {
    if (!window) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return false;
    display = info.info.wl.display;
    surface = info.info.wl.surface;
    return display && surface;
}

// The compositor's shared memory, bound once for the display on a queue of the program's own: SDL
// dispatches the default queue as it reads events, and what is bound here must be had at once.
struct SharedMemory {
    wl_display* display = nullptr;
    wl_event_queue* queue = nullptr;
    wl_shm* shm = nullptr;
};

void announced(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    auto* memory = static_cast<SharedMemory*>(data);
    if (!memory->shm && std::strcmp(interface, wl_shm_interface.name) == 0)
        memory->shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
}

void withdrawn(void*, wl_registry*, uint32_t) {}

const wl_registry_listener registryListener = {announced, withdrawn};

wl_shm* sharedMemoryOf(wl_display* display, wl_event_queue*& queue) {
    static SharedMemory memory;
    if (memory.display != display) {
        // A display connected anew (the video driver started again): what was bound went with the old one.
        memory = SharedMemory{display, wl_display_create_queue(display), nullptr};
        auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
        wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), memory.queue);
        wl_registry* registry = wl_display_get_registry(wrapper);
        wl_proxy_wrapper_destroy(wrapper);
        wl_registry_add_listener(registry, &registryListener, &memory);
        wl_display_roundtrip_queue(display, memory.queue);
        wl_registry_destroy(registry);
    }
    queue = memory.queue;
    return memory.shm;
}

}  // namespace

bool isWaylandWindow(SDL_Window* window) {
    wl_display* display;
    wl_surface* surface;
    return waylandOf(window, display, surface);
}

// One picture: a buffer of the compositor's over memory shared with it, and a surface over the same
// memory to draw into. Each picture is drawn into a buffer of its own, never into one the compositor
// may be reading.
struct SharedMemoryPicture::Buffer {
    wl_buffer* buffer = nullptr;
    void* pixels = MAP_FAILED;
    std::size_t size = 0;
    SDL_Surface* surface = nullptr;

    ~Buffer() {
        if (surface) SDL_FreeSurface(surface);
        if (buffer) wl_buffer_destroy(buffer);
        if (pixels != MAP_FAILED) munmap(pixels, size);
    }
};

struct SharedMemoryPicture::Impl {
    SDL_Window* window = nullptr;
    wl_display* display = nullptr;
    wl_surface* surface = nullptr;
    wl_shm* shm = nullptr;
    wl_event_queue* queue = nullptr;
    std::unique_ptr<Buffer> drawing, shown;

    std::unique_ptr<Buffer> newBuffer(int width, int height) const {
        auto made = std::make_unique<Buffer>();
        const int stride = width * 4;
        made->size = static_cast<std::size_t>(stride) * height;
        int fd = memfd_create("quorrin-picture", MFD_CLOEXEC);
        if (fd < 0) return nullptr;
        if (ftruncate(fd, static_cast<off_t>(made->size)) == 0)
            made->pixels = mmap(nullptr, made->size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (made->pixels == MAP_FAILED) {
            close(fd);
            return nullptr;
        }
        wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<int32_t>(made->size));
        made->buffer = wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
        wl_shm_pool_destroy(pool);  // the buffer keeps the memory
        close(fd);
        // XRGB8888 is one 32-bit little-endian word a pixel, 0xXXRRGGBB: SDL's RGB888.
        made->surface = SDL_CreateRGBSurfaceWithFormatFrom(made->pixels, width, height, 32, stride,
                                                           SDL_PIXELFORMAT_RGB888);
        if (!made->buffer || !made->surface) return nullptr;
        return made;
    }
};

std::unique_ptr<SharedMemoryPicture> SharedMemoryPicture::forWindow(SDL_Window* window) {
    auto impl = std::make_unique<Impl>();
    impl->window = window;
    if (!waylandOf(window, impl->display, impl->surface)) return nullptr;
    impl->shm = sharedMemoryOf(impl->display, impl->queue);
    if (!impl->shm) return nullptr;
    return std::unique_ptr<SharedMemoryPicture>(new SharedMemoryPicture(std::move(impl)));
}

SharedMemoryPicture::SharedMemoryPicture(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SharedMemoryPicture::~SharedMemoryPicture() = default;

SDL_Surface* SharedMemoryPicture::begin() {
    int width = 0, height = 0;
    SDL_GetWindowSizeInPixels(impl_->window, &width, &height);
    if (width <= 0 || height <= 0 || width > INT_MAX / 4 / height) return nullptr;
    impl_->drawing = impl_->newBuffer(width, height);
    return impl_->drawing ? impl_->drawing->surface : nullptr;
}

void SharedMemoryPicture::show() {
    if (!impl_->drawing) return;
    wl_surface_attach(impl_->surface, impl_->drawing->buffer, 0, 0);
    wl_surface_damage(impl_->surface, 0, 0, INT32_MAX, INT32_MAX);
    wl_surface_commit(impl_->surface);
    wl_display_flush(impl_->display);
    // The picture before is no longer on the surface: the compositor has what it needs of it.
    impl_->shown = std::move(impl_->drawing);
    // The compositor's word that it has let go of a buffer is not waited for; gathered, and dropped.
    wl_display_dispatch_queue_pending(impl_->display, impl_->queue);
}

}  // namespace platform::detail::wayland
