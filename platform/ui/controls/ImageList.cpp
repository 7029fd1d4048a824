// SPDX-License-Identifier: MIT
#include "ui/controls/ImageList.h"

#include "core/Exception.h"

TImageList::TImageList(QObject* owner, const QString& name) : QObject(owner) {
    setObjectName(name);
}

void TImageList::Add(const QString& path) {
    QPixmap image(path);
    // A failed load throws before push_back, so Count stays unchanged and the indices of earlier
    // images never shift.
    if (image.isNull())
        throw Exception("Cannot load image \"" + path.toStdString() + "\"");
    m_images.push_back(image);
}

QPixmap TImageList::Pixmap(int index) const {
    // An out-of-range index, such as -1 or Count(), gives a null pixmap, which Icon turns into an
    // empty icon.
    if (index < 0 || index >= Count())
        return {};
    return m_images[static_cast<std::size_t>(index)];
}
