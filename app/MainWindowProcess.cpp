// SPDX-License-Identifier: MIT
// The main window's Process button: the method that MethodCode selects in the method catalogue, its
// coder (the Base64 variant and the mail headers as the settings dialog has them), and the result
// or the decoding error's place.
#include "app/MainWindow.h"

#include "app/dialogs/Unit4.h"
#include "codecs/catalogue/MethodCatalogue.h"
#include "codecs/methods/Base64Variants.h"
#include "codecs/methods/EncodedWords.h"
#include "codecs/methods/IdCoderMIME.h"
#include "codecs/methods/IdCoderQuotedPrintable.h"
#include "codecs/methods/IdCoderUUE.h"
#include "codecs/methods/IdCoderXXE.h"
#include "core/BigBuffers.h"
#include "core/text/AnsiCodePage.h"
#include "ui/services/Application.h"
#include "ui/services/FieldFilling.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

void TForm1::ButClick(QObject*) {
    RB->SetChecked(true);
    const TCatalogueMethod* method = FindWindowMethod(MethodCode);
    if (!method)
        return;
    const bool encode = MethodCode == method->encodeCode;
    // The encoder reads the field's text in place; the decoder works in a copy of its own (in big
    // pages, as the result ends up in it), so the place of its error is a byte offset in the
    // field's text.
    const std::string& text = FieldONE->Text();
    // With mail headers on, decoding with "1 способ" or "3 способ" decodes the encoded words of the
    // text by their own letter and charset; a text without one decodes by the chosen method.
    if (!encode && method->readsEncodedWords && setting && setting->Headerset->Checked() && HoldsEncodedWords(text)) {
        ShowResult([&text] { return DecodeEncodedWords(text, AnsiCodePage::Active()); });
        return;
    }
    // "1 способ" codes in the Base64 variant chosen in the settings dialog; MIME in one line is
    // the described coder itself.
    const TBase64Variant base64 = setting ? setting->ChosenBase64() : TBase64Variant::Mime;
    if (method->name == "base64" && base64 != TBase64Variant::Mime) {
        const std::unique_ptr<TIdEncoder> encoder(encode ? NewBase64Encoder(base64, nullptr) : nullptr);
        const std::unique_ptr<TIdDecoder> decoder(encode ? nullptr : NewBase64Decoder(base64, nullptr));
        ShowResult([&] { return encoder ? encoder->EncodeText(text) : decoder->DecodeText(bigCopy(text)); });
        return;
    }
    const TWindowCoders coders = DescribedCoders(*method);
    ShowResult([&] { return encode ? coders.encoder->EncodeText(text) : coders.decoder->DecodeText(bigCopy(text)); });
}

TForm1::TWindowCoders TForm1::DescribedCoders(const TCatalogueMethod& method) const {
    const std::pair<std::string_view, TWindowCoders> coders[] = {
        {"base64", {IdEncoderMIME1, IdDecoderMIME1}},
        {"uue", {IdEncoderUUE1, IdDecoderUUE1}},
        {"xxe", {IdEncoderXXE1, IdDecoderXXE1}},
        {"qp", {IdEncoderQuotedPrintable1, IdDecoderQuotedPrintable1}},
    };
    for (const auto& [name, pair] : coders)
        if (name == method.name)
            return pair;
    throw std::logic_error("the window has no coders of method " + std::string(method.name));
}

void TForm1::ShowResult(const std::function<std::string()>& convert) {
    try {
        // A big text is coded beside the window's thread, which answers meanwhile; FieldONE is
        // read in place, since the user's input waits until the work ends. Stopped, it changes
        // nothing.
        FillFieldWhileAnswering(this, FieldTWO, QStringLiteral("Обрабатываю текст…"), FieldONE->Text().size(),
                                [&](TWorkProgress&) { return convert(); });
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
