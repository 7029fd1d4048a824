// SPDX-License-Identifier: MIT
// The main window's Process button: the method's coder (the Base64 variant and the mail headers as
// the settings dialog has them), and the result or the decoding error's place.
#include "app/MainWindow.h"

#include "app/dialogs/Unit4.h"
#include "codecs/Base64Variants.h"
#include "codecs/EncodedWords.h"
#include "codecs/IdCoderMIME.h"
#include "codecs/IdCoderQuotedPrintable.h"
#include "codecs/IdCoderUUE.h"
#include "codecs/IdCoderXXE.h"
#include "core/text/AnsiCodePage.h"
#include "ui/services/Application.h"

#include <functional>
#include <memory>
#include <string>

void TForm1::ButClick(QObject*) {
    RB->SetChecked(true);
    // "1 способ" codes in the Base64 variant chosen in the settings dialog; MIME in one line is
    // the described coder itself.
    const TBase64Variant base64 = setting ? setting->ChosenBase64() : TBase64Variant::Mime;
    std::unique_ptr<TIdEncoder> base64Encoder;
    std::unique_ptr<TIdDecoder> base64Decoder;
    if (base64 != TBase64Variant::Mime) {
        base64Encoder.reset(NewBase64Encoder(base64, nullptr));
        base64Decoder.reset(NewBase64Decoder(base64, nullptr));
    }
    struct Method {
        std::int32_t code;
        TIdEncoder* encoder;
        TIdDecoder* decoder;
    };
    const Method methods[] = {
        {1, base64Encoder ? base64Encoder.get() : IdEncoderMIME1, nullptr},
        {2, IdEncoderUUE1, nullptr},
        {3, IdEncoderXXE1, nullptr},
        {4, IdEncoderQuotedPrintable1, nullptr},
        {11, nullptr, base64Decoder ? base64Decoder.get() : IdDecoderMIME1},
        {12, nullptr, IdDecoderUUE1},
        {13, nullptr, IdDecoderXXE1},
        {14, nullptr, IdDecoderQuotedPrintable1},
    };
    // The encoder reads the field's text in place; the decoder works in a copy of its own, so the
    // place of its error is a byte offset in the field's text.
    const std::string& text = FieldONE->Text();
    // With mail headers on, decoding with "1 способ" or "3 способ" decodes the encoded words of the
    // text by their own letter and charset; a text without one decodes by the chosen method.
    if ((MethodCode == 11 || MethodCode == 14) && setting && setting->Headerset->Checked() && HoldsEncodedWords(text)) {
        ShowResult([&text] { return DecodeEncodedWords(text, AnsiCodePage::Active()); });
        return;
    }
    for (const Method& method : methods) {
        if (method.code == MethodCode) {
            ShowResult(
                [&] { return method.encoder ? method.encoder->EncodeText(text) : method.decoder->DecodeText(text); });
            return;
        }
    }
}

void TForm1::ShowResult(const std::function<std::string()>& convert) {
    try {
        FieldTWO->SetText(convert());
    } catch (const EIdException& error) {
        if (!error.HasPlace())
            throw;
        ReportDecodingError(error);
    }
}

void TForm1::ReportDecodingError(const EIdException& error) {
    Application->ShowException(error.Message());
    FieldONE->SelectBytes(static_cast<std::size_t>(error.Offset()), static_cast<std::size_t>(error.Length()));
    FieldONE->setFocus();
}
