// SPDX-License-Identifier: MIT
#include "app/ModeTexts.h"

namespace {

// The side that holds plain text gets the text filter, the side that holds encoded text the other.
const QString& TextFilter() {
    // The filter lists a description and its pattern separated by |. The function-local static is
    // built once, on the first call, and every call returns the same object.
    static const QString filter = QStringLiteral("Текстовые файлы (*.txt)|*.txt");
    return filter;
}

// Pairs with TextFilter. Each mode column gives the encoded side this filter and the plain side
// the text one.
const QString& EncodedFilter() {
    static const QString filter = QStringLiteral("Зашифрованные файлы (*.vuz)|*.vuz");
    return filter;
}

} // namespace

// Designated initializers must follow ModeTexts' member order, so a new field must be added here
// in the same position as in the struct. The column is built on the first call, and the returned
// reference stays valid for the whole run.
const ModeTexts& EncryptionModeTexts() {
    static const ModeTexts texts{
        .processCaption = QStringLiteral("Шифровать"),
        .openFilter = TextFilter(),
        .openTitle = QStringLiteral("Открыть файл"),
        .prompt = QStringLiteral("Введите или откройте текст для шифрования..."),
        .saveLowerCaption = QStringLiteral("Сохранить зашифрованный текст"),
        .saveUpperCaption = QStringLiteral("Сохранить исходный текст"),
        .saveUpperHint = QStringLiteral("Сохранить исходный текст (Ctrl+I)"),
        .saveLowerHint = QStringLiteral("Сохранить зашифрованный текст (Ctrl+S)"),
        .saveUpperFilter = TextFilter(),
        .saveLowerFilter = EncodedFilter(),
        .saveUpperTitle = QStringLiteral("Сохранить исходный текст"),
        .saveLowerTitle = QStringLiteral("Сохранить зашифрованный текст"),
    };
    return texts;
}

// This column mirrors the encryption one: it opens .vuz files, the upper field holds encrypted
// text and is saved with the encoded filter, and the lower field holds the decrypted result saved
// as .txt.
const ModeTexts& DecryptionModeTexts() {
    static const ModeTexts texts{
        .processCaption = QStringLiteral("Дешифровать"),
        .openFilter = EncodedFilter(),
        .openTitle = QStringLiteral("Открыть зашифрованный файл"),
        .prompt = QStringLiteral("Введите или откройте текст для дешифрования..."),
        .saveLowerCaption = QStringLiteral("Сохранить расшифрованный текст"),
        .saveUpperCaption = QStringLiteral("Сохранить зашифрованный текст"),
        .saveUpperHint = QStringLiteral("Сохранить зашифрованный текст (Ctrl+I)"),
        .saveLowerHint = QStringLiteral("Сохранить расшифрованный текст (Ctrl+S)"),
        .saveUpperFilter = EncodedFilter(),
        .saveLowerFilter = TextFilter(),
        .saveUpperTitle = QStringLiteral("Сохранить зашифрованный текст"),
        .saveLowerTitle = QStringLiteral("Сохранить расшифрованный текст"),
    };
    return texts;
}
