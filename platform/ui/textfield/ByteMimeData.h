// SPDX-License-Identifier: MIT
#pragma once

#include "ui/textfield/ByteCharMap.h"

#include <QMimeData>

#include <string>

// What a text field puts on the clipboard: its bytes as they are, turned into Unicode only when
// someone asks for the text, so copying a big text costs one copy of its bytes. A field that
// pastes this data back in the same code page takes the bytes directly. With lfBreaks, the text
// that other programs get has LF for each CR LF.
class ByteMimeData : public QMimeData {
public:
    ByteMimeData(std::string bytes, const ByteCharMap& chars, bool lfBreaks = false);

    const std::string& bytes() const { return m_bytes; }
    const ByteCharMap& chars() const { return m_chars; }

    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    std::string m_bytes;
    ByteCharMap m_chars;
    bool m_lfBreaks;
};
