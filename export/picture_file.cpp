#include "picture_file.h"

#include <optional>

#include "bmp_writer.h"
#include "pcx_writer.h"
#include "platform/text.h"
#include "platform/window.h"
#include "png_writer.h"

namespace exporter {

namespace {

// The first message the writer showed, as the reason of the failure.
std::string firstMessage(const platform::RecordingWindow& window, const std::string& path) {
    const auto messages = window.messages();
    return "cannot write " + path + (messages.empty() ? std::string() : ": " + messages[0].text);
}

}  // namespace

bool isPictureFileName(const std::string& path) {
    const std::string ext = platform::lowerExtension(path);
    return ext == "png" || ext == "bmp" || ext == "pcx";
}

std::string writePictureFile(const std::string& path, const platform::Bitmap& picture) {
    const std::string ext = platform::lowerExtension(path);
    if (ext == "png")
        return writePngFile(path, picture);
    platform::RecordingWindow window;
    if (ext == "bmp") {
        const std::optional<BitmapInfo> info =
            makeBitmapInfo(window, {picture.width, picture.height, 1, 32});
        return info && writeBmpFile(window, path, *info, picture) ? std::string()
                                                                  : firstMessage(window, path);
    }
    if (ext == "pcx")
        return writePcxFile(window, path, picture, 0xFFFFFF) ? std::string()
                                                             : firstMessage(window, path);
    return "cannot write " + path + ": the name must end in .png, .bmp or .pcx";
}

}  // namespace exporter
