// SPDX-License-Identifier: MIT
#include "ui/parts/JpegImage.h"

#include <QFile>

#include <csetjmp>
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

namespace {

// libjpeg reports errors through callbacks that must not return. They leave by longjmp back into
// runDecoder, whose frames hold nothing with a destructor, and the exception is raised from there.
struct ErrorManager {
    // base must stay first: libjpeg holds only a pointer to it, and failDecoding casts that
    // pointer back to the whole ErrorManager.
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Formats libjpeg's message into errors->message and jumps to the setjmp in runDecoder, which then
// returns false.
[[noreturn]] void failDecoding(j_common_ptr info) {
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    info->err->format_message(info, errors->message);
    std::longjmp(errors->jump, 1);
}

void onMessage(j_common_ptr info, int level) {
    // Level -1 is a warning. Levels 0 and up are trace messages and are ignored.
    if (level < 0) {
        failDecoding(info); // a warning: corrupt or truncated data
    }
}

// Fills `image`; on failure returns false with the reason in errors.message.
bool runDecoder(jpeg_decompress_struct& info, ErrorManager& errors, std::span<const unsigned char> data,
                QImage& image) {
    // setjmp returns 0 on the first pass and 1 after failDecoding jumps back.
    if (setjmp(errors.jump) != 0) {
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    // RGB output gives three bytes a pixel, the layout of Format_RGB888. A conversion libjpeg
    // cannot make ends in error_exit.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    image = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height), QImage::Format_RGB888);
    // A null image means Qt could not make an image of that size. The message is written here
    // because libjpeg reported nothing.
    if (image.isNull()) {
        std::snprintf(errors.message, sizeof errors.message, "Not enough memory for a %ux%u picture", info.output_width,
                      info.output_height);
        return false;
    }
    while (info.output_scanline < info.output_height) {
        // Each call writes one scanline straight into the image row and advances output_scanline.
        JSAMPROW row = image.scanLine(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    return true;
}

} // namespace

QImage decodeJpeg(std::span<const unsigned char> data) {
    // Empty input is refused before libjpeg is set up.
    if (data.empty()) {
        throw EJPEGError("JPEG error: the picture is empty");
    }
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = failDecoding;
    errors.base.emit_message = onMessage;

    QImage image;
    const bool decoded = runDecoder(info, errors, data, image);
    // Runs on success and failure alike, so libjpeg's memory is freed before any exception leaves.
    jpeg_destroy_decompress(&info);
    if (!decoded) {
        throw EJPEGError(std::string("JPEG error: ") + errors.message);
    }
    return image;
}

QImage loadJpeg(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw EJPEGError("Cannot open " + path.toStdString() + ": " + file.errorString().toStdString());
    }
    const QByteArray bytes = file.readAll();
    try {
        return decodeJpeg(std::span(reinterpret_cast<const unsigned char*>(bytes.constData()),
                                    static_cast<std::size_t>(bytes.size())));
    } catch (const EJPEGError& error) {
        // The path goes in front of the message, as in "photo.jpg: JPEG error: ...".
        throw EJPEGError(path.toStdString() + ": " + error.Message());
    }
}
