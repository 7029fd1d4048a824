// SPDX-License-Identifier: MIT
#include "ui/textfield/ByteMimeData.h"

#include <QStringList>
#include <QVariant>

namespace {

// Only these two spellings match, while formats() lists only "text/plain".
bool isPlainText(const QString& mimeType) {
    return mimeType == u"text/plain" || mimeType == u"text/plain;charset=utf-8";
}

} // namespace

ByteMimeData::ByteMimeData(std::string bytes, const ByteCharMap& chars, bool lfBreaks)
    : m_bytes(std::move(bytes)), m_chars(chars), m_lfBreaks(lfBreaks) {}

QStringList ByteMimeData::formats() const {
    return {QStringLiteral("text/plain")};
}

bool ByteMimeData::hasFormat(const QString& mimeType) const {
    return isPlainText(mimeType);
}

QVariant ByteMimeData::retrieveData(const QString& mimeType, QMetaType) const {
    if (!isPlainText(mimeType))
        return {};
    // The bytes are decoded again on each request rather than at construction, so data that nobody
    // asks for as text is never converted.
    QString text = m_chars.toUnicode(m_bytes);
    if (m_lfBreaks)
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}
