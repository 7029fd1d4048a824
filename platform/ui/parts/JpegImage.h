// SPDX-License-Identifier: MIT
#pragma once

#include "core/Exception.h"

#include <QImage>
#include <QString>

#include <span>

// A JPEG picture that cannot be decoded (damaged, cut short, not a JPEG, an unsupported colour model).
class EJPEGError : public Exception {
public:
    using Exception::Exception;
};

// Decodes JPEG data with libjpeg into an RGB image. Warnings count as failures: libjpeg "repairs"
// a damaged or truncated file with grey filler, and a half-grey banner is not a picture we want.
// Raises EJPEGError with libjpeg's own message.
QImage decodeJpeg(std::span<const unsigned char> data);

// Reads a file (a Qt resource path such as ":/voduvi/banner.jpg" too) and decodes it.
// Raises EJPEGError when the file cannot be read or decoded.
QImage loadJpeg(const QString& path);
