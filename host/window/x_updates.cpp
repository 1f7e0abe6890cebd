#include "host/window/x_updates.h"

#include <SDL_syswm.h>

#include <algorithm>
#include <bit>

#include "host/window/x_watched.h"
#include "host/window/xlib_library.h"

namespace quorblix {

namespace {

// What sending to one window needs: its drawing context, and an image
// header over the surface's pixels (Xlib copies them into the request).
struct Sender {
  Window window = 0;
  bool usable = false;
  GC gc = nullptr;
  int depth = 0;
  XImage image{};
};

Sender sender;

// The window's visual and depth, once: the surface must hold its pixels in
// the visual's own layout for them to go as they are.
bool StartSending(const XlibLibrary& xlib, Display* display, Window window, const SDL_Surface& surface) {
  sender = Sender{};
  sender.window = window;
  XWindowAttributes attributes;
  if (xlib.GetWindowAttributes(display, window, &attributes) == 0 || attributes.visual == nullptr) return false;
  const Visual& visual = *attributes.visual;
  const SDL_PixelFormat& format = *surface.format;
  if (format.BytesPerPixel != 4 || visual.red_mask != format.Rmask || visual.green_mask != format.Gmask ||
      visual.blue_mask != format.Bmask || attributes.depth > 32) {
    return false;
  }
  sender.depth = attributes.depth;
  sender.gc = xlib.CreateGC(display, window, 0, nullptr);
  sender.usable = sender.gc != nullptr;
  return sender.usable;
}

// The image header over the surface as it is now (a resize gives a new one).
bool DescribeSurface(const XlibLibrary& xlib, const SDL_Surface& surface) {
  XImage& image = sender.image;
  if (image.data == static_cast<char*>(surface.pixels) && image.width == surface.w && image.height == surface.h &&
      image.bytes_per_line == surface.pitch) {
    return true;
  }
  image = XImage{};
  image.width = surface.w;
  image.height = surface.h;
  image.format = ZPixmap;
  image.data = static_cast<char*>(surface.pixels);
  image.byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
  image.bitmap_unit = 32;
  image.bitmap_bit_order = image.byte_order;
  image.bitmap_pad = 32;
  image.depth = sender.depth;
  image.bytes_per_line = surface.pitch;
  image.bits_per_pixel = 32;
  image.red_mask = surface.format->Rmask;
  image.green_mask = surface.format->Gmask;
  image.blue_mask = surface.format->Bmask;
  if (xlib.InitImage(&image) == 0) {
    image = XImage{};
    return false;
  }
  return true;
}

}  // namespace

bool SendToXWindow(SDL_Surface* surface, std::span<const SDL_Rect> rects) {
  const XlibLibrary* xlib = LoadXlib();
  Display* display = WatchedXDisplay();
  const Window window = WatchedXWindow();
  if (xlib == nullptr || display == nullptr || surface == nullptr || surface->pixels == nullptr) return false;
  if (sender.window != window && !StartSending(*xlib, display, window, *surface)) return false;
  if (!sender.usable || !DescribeSurface(*xlib, *surface)) return false;
  for (const SDL_Rect& rect : rects) {
    // Only what lies within the surface: Xlib reads the pixels it is told to.
    const int left = std::max(rect.x, 0);
    const int top = std::max(rect.y, 0);
    const int right = std::min(rect.x + rect.w, surface->w);
    const int bottom = std::min(rect.y + rect.h, surface->h);
    if (left >= right || top >= bottom) continue;
    xlib->PutImage(display, window, sender.gc, &sender.image, left, top, left, top, static_cast<unsigned>(right - left),
                   static_cast<unsigned>(bottom - top));
  }
  xlib->Flush(display);
  return true;
}

void EndXWindowUpdates() {
  const XlibLibrary* xlib = LoadXlib();
  Display* display = WatchedXDisplay();
  if (xlib != nullptr && display != nullptr && sender.gc != nullptr) xlib->FreeGC(display, sender.gc);
  sender = Sender{};
}

}  // namespace quorblix
