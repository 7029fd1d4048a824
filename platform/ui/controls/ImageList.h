// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>
#include <QObject>
#include <QPixmap>

#include <vector>

// Images of one size, by index, for menus and toolbars.
class TImageList : public QObject {
public:
    TImageList(QObject* owner, const QString& name);

    // Adds the image at path (a file or ":/resource"); an image that cannot be read fails loudly,
    // since a missing picture is a packaging fault.
    void Add(const QString& path);
    int Count() const { return static_cast<int>(m_images.size()); }

    QPixmap Pixmap(int index) const;
    QIcon Icon(int index) const { return QIcon(Pixmap(index)); }

private:
    std::vector<QPixmap> m_images;
};
