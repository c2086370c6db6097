// libFuzzer target: arbitrary bytes through image decoding and the whole mip chain on the recording device.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "media/texture_file.h"
#include "platform/recording/recording_render_device.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  trevox::Image image;
  if (!trevox::DecodeImage(data, size, &image)) return 0;
  if (image.width == 0 || image.height == 0 || image.width > trevox::kMaxImageSide ||
      image.height > trevox::kMaxImageSide || image.texels.size() != size_t{image.width} * image.height) {
    std::abort();
  }
  // Large images only exercise the decoder; the chain is built for the small ones to keep runs fast.
  if (image.texels.size() <= 256 * 256) {
    static trevox::RecordingRenderDevice device;
    device.calls.clear();
    auto texture = trevox::CreateTextureFromImage(&device, image);
    // The device may refuse sides beyond its limits; within them the texture must come out.
    const bool fits = image.width <= device.caps.maxTextureWidth && image.height <= device.caps.maxTextureHeight;
    if (fits && !texture) std::abort();
  }
  return 0;
}
