/*
 * Copies the back buffer into memory, turns it upside down while forcing alpha to opaque, and
 * writes the result as a PNG. It works on the current GL context and leaves the pack alignment and
 * read buffer changed.
 */
#include "platform/desktop/Screenshot.h"

#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

#include <vector>

namespace sb {

bool Screenshot::Capture(int width, int height, const std::filesystem::path& file,
                         std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "the window has no pixels";
        return false;
    }
    // Widened before multiplying, so the sizes are not computed in int. A 640x960 window has 2560
    // bytes per row.
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<unsigned char> pixels(row * static_cast<size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL reads bottom row first; the window's alpha is whatever the clear colours left there.
    std::vector<unsigned char> image(pixels.size());
    for (int y = 0; y < height; ++y) {
        // With height 3, output row 0 comes from GL row 2 and output row 2 from GL row 0.
        const unsigned char* src = pixels.data() + static_cast<size_t>(height - 1 - y) * row;
        unsigned char* dst = image.data() + static_cast<size_t>(y) * row;
        for (size_t x = 0; x < row; x += 4) {
            dst[x] = src[x];
            dst[x + 1] = src[x + 1];
            dst[x + 2] = src[x + 2];
            dst[x + 3] = 255;
        }
    }
    if (!stbi_write_png(file.string().c_str(), width, height, 4, image.data(),
                        static_cast<int>(row))) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace sb
